#include "speech/recognition_control.h"

#include <memory>

#include "base/control_instances.h"
#include "base/dictation_engine.h"
#include "base/platform_services.h"
#include "base/window_description.h"
#include "base/window_system.h"

namespace {

constexpr int kChinese = 0;
constexpr int kEnglish = 1;
constexpr int kSharedRecognizer = 0;
constexpr int kInProcessRecognizer = 1;

class RecognitionControl final : public ControlInstance, public RecognitionSink {
 public:
  RecognitionControl(const WindowDescription& window, std::uint32_t control)
      : window_(window), control_(control) {}
  ~RecognitionControl() override { endSession(); }
  RecognitionControl(const RecognitionControl&) = delete;
  RecognitionControl& operator=(const RecognitionControl&) = delete;

  DictationSession* session() const { return session_; }
  void beginSession(DictationSession* session) { session_ = session; }

  void endSession() {
    DictationSession* session = session_;
    session_ = nullptr;  // Idle from here on, even for a handler the stop may run
    if (session == nullptr) return;
    session->stop();
    delete session;
  }

  void onRecognized(TextValue& text) override;

 private:
  const WindowDescription& window_;
  std::uint32_t control_;
  DictationSession* session_ = nullptr;
};

// The instance of a control whose window still exists, or null.
RecognitionControl* liveInstance(std::uint32_t window, std::uint32_t control) {
  WindowSystem* windows = platformServices().windows;
  if (windows == nullptr || !windows->windowExists(window)) return nullptr;
  ControlInstances* instances = windows->controlInstances(window);
  if (instances == nullptr) return nullptr;
  return dynamic_cast<RecognitionControl*>(instances->find(control));
}

void RecognitionControl::onRecognized(TextValue& text) {
  raiseEvent(window_, control_, EventKind::kRecognized, &text);
  // A handler may have stopped dictation or even destroyed this control:
  // only the caller's variable is touched from here on.
  releaseText(text);
  text = nullptr;
}

}  // namespace

void createRecognitionControl(const WindowDescription& window, std::uint32_t control) {
  WindowSystem* windows = platformServices().windows;
  ControlInstances* instances =
      windows == nullptr ? nullptr : windows->controlInstances(window.identity);
  if (instances == nullptr) return;
  instances->attach(control, std::make_unique<RecognitionControl>(window, control));
}

void destroyRecognitionControl(std::uint32_t window, std::uint32_t control) {
  WindowSystem* windows = platformServices().windows;
  ControlInstances* instances = windows == nullptr ? nullptr : windows->controlInstances(window);
  if (instances == nullptr) return;
  // Taken out first: the instance stops an active session as it goes, and
  // nothing that stop runs can reach it any more.
  instances->detach(control).reset();
}

bool startRecognition(std::uint32_t window, std::uint32_t control, int language, int engineKind) {
  RecognitionControl* instance = liveInstance(window, control);
  if (instance == nullptr) return false;
  if (language != kChinese && language != kEnglish) return false;
  if (engineKind != kSharedRecognizer && engineKind != kInProcessRecognizer) return false;
  if (instance->session() != nullptr) return false;  // already Active
  DictationEngine* engine = platformServices().dictation;
  if (engine == nullptr) return false;
  DictationSession* session = engine->start(language, engineKind, *instance);
  if (session == nullptr) return false;
  instance->beginSession(session);
  return true;
}

bool showUserTraining(std::uint32_t window, std::uint32_t control) {
  RecognitionControl* instance = liveInstance(window, control);
  if (instance == nullptr || instance->session() == nullptr) return false;
  return instance->session()->showUserTraining();
}

bool stopRecognition(std::uint32_t window, std::uint32_t control) {
  RecognitionControl* instance = liveInstance(window, control);
  if (instance == nullptr || instance->session() == nullptr) return false;
  instance->endSession();
  return true;
}

void OnRecognitionButtonClicked(std::uint32_t window, std::uint32_t control) {
  startRecognition(window, control, kChinese, kSharedRecognizer);
  showUserTraining(window, control);
}

void OnMainWindowCanClose(std::uint32_t window, std::uint32_t control) {
  stopRecognition(window, control);
}

void OnRecognitionControlDestroyed(std::uint32_t window, std::uint32_t control) {
  destroyRecognitionControl(window, control);
}
