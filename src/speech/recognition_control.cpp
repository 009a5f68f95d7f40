#include "speech/recognition_control.h"

#include <memory>
#include <vector>

#include "base/dictation_engine.h"
#include "base/platform_services.h"
#include "base/window_description.h"
#include "base/window_system.h"

namespace {

constexpr int kChinese = 0;
constexpr int kEnglish = 1;
constexpr int kSharedRecognizer = 0;
constexpr int kInProcessRecognizer = 1;

class RecognitionControl final : public RecognitionSink {
 public:
  RecognitionControl(const WindowDescription& window, std::uint32_t control)
      : window_(window), control_(control) {}
  ~RecognitionControl() override { endSession(); }
  RecognitionControl(const RecognitionControl&) = delete;
  RecognitionControl& operator=(const RecognitionControl&) = delete;

  std::uint32_t window() const { return window_.identity; }
  std::uint32_t control() const { return control_; }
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

// Never destroyed: an instance still there at exit (a fatal error skips the
// window's destruction) must not stop its engine from a static destructor.
std::vector<std::unique_ptr<RecognitionControl>>& instances() {
  static auto* all = new std::vector<std::unique_ptr<RecognitionControl>>;
  return *all;
}

TextValue* gRecognizedText = nullptr;

std::vector<std::unique_ptr<RecognitionControl>>::iterator findInstance(std::uint32_t window,
                                                                        std::uint32_t control) {
  auto& all = instances();
  auto it = all.begin();
  while (it != all.end() && ((*it)->window() != window || (*it)->control() != control)) ++it;
  return it;
}

// The instance of a control whose window still exists, or null.
RecognitionControl* liveInstance(std::uint32_t window, std::uint32_t control) {
  const auto it = findInstance(window, control);
  if (it == instances().end()) return nullptr;
  WindowSystem* windows = platformServices().windows;
  if (windows == nullptr || !windows->windowExists(window)) return nullptr;
  return it->get();
}

void RecognitionControl::onRecognized(TextValue& text) {
  TextValue* outer = gRecognizedText;
  gRecognizedText = &text;
  raiseEvent(window_, control_, EventKind::kRecognized);
  gRecognizedText = outer;
  // A handler may have stopped dictation or even destroyed this control:
  // only the caller's variable is touched from here on.
  releaseText(text);
  text = nullptr;
}

}  // namespace

void createRecognitionControl(const WindowDescription& window, std::uint32_t control) {
  destroyRecognitionControl(window.identity, control);
  instances().push_back(std::make_unique<RecognitionControl>(window, control));
}

void destroyRecognitionControl(std::uint32_t window, std::uint32_t control) {
  auto& all = instances();
  const auto it = findInstance(window, control);
  if (it == all.end()) return;
  std::unique_ptr<RecognitionControl> instance = std::move(*it);
  all.erase(it);
  instance.reset();  // stops an active session first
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

TextValue* recognizedTextArgument() { return gRecognizedText; }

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
