// Test-only: MainWindow as the program builds it, with 按钮1 bound to a
// handler that shows the edit box's text in a notice and, when the text is
// an http URL, then opens it. Lets the notice and browser paths be driven
// with any text, the empty one included.
#include <cstring>
#include <vector>

#include "app/identities.h"
#include "app/main_window.h"
#include "base/platform_services.h"
#include "base/window_system.h"
#include "conversation/notices.h"
#include "platform/linux/program.h"

namespace {

Verdict EchoInNotice(TextValue* /*argument*/) {
  TextValue text = readEditBoxText();
  showNotice(text);
  if (text != nullptr && std::strncmp(text, "http", 4) == 0) openWebSite(text);
  releaseText(text);
  return Verdict::kNone;
}

}  // namespace

int main() {
  LinuxBackend& backend = *new LinuxBackend;  // never destroyed, as in the program's main
  installLinuxPlatform(backend);
  WindowDescription window = mainWindowDescription();
  std::vector<EventBinding> bindings;
  for (std::size_t i = 0; i < window.bindingCount; ++i) {
    const EventBinding& binding = window.bindings[i];
    if (binding.object != identity::kOkButton || binding.event != EventKind::kClicked) {
      bindings.push_back(binding);
    }
  }
  bindings.push_back({identity::kOkButton, EventKind::kClicked, EchoInNotice});
  window.bindings = bindings.data();
  window.bindingCount = bindings.size();

  WindowSystem& windows = *platformServices().windows;
  windows.preparePlatform();
  if (!loadStartWindow(windows, window)) return 1;
  windows.runEventLoop();
  windows.shutDownPlatform();
  return 0;
}
