#include "app/main_window.h"

#include "app/identities.h"
#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "base/window_system.h"
#include "conversation/phrase_responder.h"
#include "speech/recognition_control.h"
#include "speech/voice.h"

namespace {

// Stacking order, the first on top: 按钮2, 语音识别1, 按钮1, 编辑框1.
constexpr ControlDescription kControls[] = {
    {identity::kRecognitionButton,
     "按钮2",
     ControlKind::kPushButton,
     {336, 88, 56, 32},
     gbk::kRecognitionButtonText,
     true,
     true,
     true},
    {identity::kRecognitionControl,
     "语音识别1",
     ControlKind::kSpeechRecognition,
     {416, 96, 48, 40},
     nullptr,
     false,
     true,
     false},
    {identity::kOkButton,
     "按钮1",
     ControlKind::kPushButton,
     {208, 104, 104, 48},
     gbk::kOkButtonText,
     true,
     true,
     true},
    {identity::kEditBox,
     "编辑框1",
     ControlKind::kEditBox,
     {120, 16, 240, 40},
     nullptr,
     true,
     true,
     true,
     gbk::kEditBoxAccessibleName},
};

constexpr std::uint32_t kFocusOrder[] = {identity::kEditBox, identity::kOkButton,
                                         identity::kRecognitionButton};

// Handlers give no verdict; none of these events carries an argument.
constexpr EventBinding kBindings[] = {
    {identity::kMainWindow, EventKind::kCreated,
     [](TextValue*) {
       // 语音识别1's instance comes with the window, Idle.
       createRecognitionControl(mainWindowDescription(), identity::kRecognitionControl);
       OnMainWindowCreated();
       return Verdict::kNone;
     }},
    {identity::kOkButton, EventKind::kClicked,
     [](TextValue*) {
       PhraseResponder(readEditBoxText);
       return Verdict::kNone;
     }},
    {identity::kRecognitionButton, EventKind::kClicked,
     [](TextValue*) {
       OnRecognitionButtonClicked(identity::kMainWindow, identity::kRecognitionControl);
       return Verdict::kNone;
     }},
    {identity::kMainWindow, EventKind::kCanBeClosed,
     [](TextValue*) {
       OnMainWindowCanClose(identity::kMainWindow, identity::kRecognitionControl);
       return Verdict::kNone;
     }},
    {identity::kRecognitionControl, EventKind::kDestroyed,
     [](TextValue*) {
       OnRecognitionControlDestroyed(identity::kMainWindow, identity::kRecognitionControl);
       return Verdict::kNone;
     }},
};

constexpr WindowDescription kMainWindow = {
    identity::kMainWindow,
    "MainWindow",
    50,  // stored place, unused: the window is centred
    50,
    532,
    250,
    nullptr,  // empty title
    false,    // not resizable
    false,    // no maximise button
    true,     // minimise button
    kControls,
    sizeof kControls / sizeof kControls[0],
    kFocusOrder,
    sizeof kFocusOrder / sizeof kFocusOrder[0],
    kBindings,
    sizeof kBindings / sizeof kBindings[0],
};

}  // namespace

const WindowDescription& mainWindowDescription() { return kMainWindow; }

TextValue readEditBoxText() {
  WindowSystem* windows = platformServices().windows;
  if (windows == nullptr) return nullptr;
  return windows->readControlText(identity::kMainWindow, identity::kEditBox);
}
