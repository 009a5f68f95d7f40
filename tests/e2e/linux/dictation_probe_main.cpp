// Test-only: MainWindow as the program builds it, plus a handler bound to
// 语音识别1's recognized event that appends the text it is given, as hex GBK
// bytes, one line per event, to the file named by QIDUO_RECOGNIZED_LOG. Shows
// what the event carries, which the program itself leaves unused.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/identities.h"
#include "app/main_window.h"
#include "base/platform_services.h"
#include "base/window_system.h"
#include "platform/linux/program.h"
#include "speech/recognition_control.h"
#include "speech/voice.h"

namespace {

WindowDescription gWindow;
std::vector<EventBinding> gBindings;

Verdict LogRecognized(TextValue* text) {
  const char* path = std::getenv("QIDUO_RECOGNIZED_LOG");
  if (path == nullptr || text == nullptr) return Verdict::kNone;
  if (std::FILE* log = std::fopen(path, "a")) {
    for (const char* byte = *text; byte != nullptr && *byte != '\0'; ++byte) {
      std::fprintf(log, "%02x", static_cast<unsigned>(static_cast<unsigned char>(*byte)));
    }
    std::fputc('\n', log);
    std::fclose(log);
  }
  return Verdict::kNone;
}

// The created binding makes the control on this window, so that its events
// are looked up here.
Verdict OnProbeWindowCreated(TextValue* /*argument*/) {
  createRecognitionControl(gWindow, identity::kRecognitionControl);
  OnMainWindowCreated();
  return Verdict::kNone;
}

}  // namespace

int main() {
  LinuxBackend& backend = *new LinuxBackend;  // never destroyed, as in the program's main
  installLinuxPlatform(backend);
  gWindow = mainWindowDescription();
  for (std::size_t i = 0; i < gWindow.bindingCount; ++i) {
    const EventBinding& binding = gWindow.bindings[i];
    if (binding.object == identity::kMainWindow && binding.event == EventKind::kCreated) {
      gBindings.push_back({binding.object, binding.event, OnProbeWindowCreated});
    } else {
      gBindings.push_back(binding);
    }
  }
  gBindings.push_back({identity::kRecognitionControl, EventKind::kRecognized, LogRecognized});
  gWindow.bindings = gBindings.data();
  gWindow.bindingCount = gBindings.size();

  WindowSystem& windows = *platformServices().windows;
  windows.preparePlatform();
  if (!loadStartWindow(windows, gWindow)) return 1;
  windows.runEventLoop();
  windows.shutDownPlatform();
  return 0;
}
