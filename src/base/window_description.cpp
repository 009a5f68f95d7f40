#include "base/window_description.h"

namespace {

bool takesFocus(const ControlDescription& control) {
  return control.visible && control.enabled && control.tabStop;
}

}  // namespace

const ControlDescription* findControl(const WindowDescription& window, std::uint32_t identity) {
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    if (window.controls[i].identity == identity) return &window.controls[i];
  }
  return nullptr;
}

Verdict raiseEvent(const WindowDescription& window, std::uint32_t object, EventKind event,
                   TextValue* argument) {
  for (std::size_t i = 0; i < window.bindingCount; ++i) {
    const EventBinding& binding = window.bindings[i];
    if (binding.object == object && binding.event == event && binding.handler != nullptr) {
      return binding.handler(argument);
    }
  }
  return Verdict::kNone;
}

bool closeRequestAllowed(const WindowDescription& window) {
  return raiseEvent(window, window.identity, EventKind::kCanBeClosed) != Verdict::kRefuse;
}

int centredCoordinate(int screenSize, int windowSize) { return (screenSize - windowSize) / 2; }

std::uint32_t nextInFocusOrder(const WindowDescription& window, std::uint32_t current,
                               bool backwards) {
  const std::size_t count = window.focusOrderCount;
  std::size_t start = count;  // "outside the order"
  for (std::size_t i = 0; i < count; ++i) {
    if (window.focusOrder[i] == current) start = i;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t at;
    if (start == count) {
      at = backwards ? count - step : step - 1;
    } else {
      at = backwards ? (start + count - step) % count : (start + step) % count;
    }
    const ControlDescription* control = findControl(window, window.focusOrder[at]);
    if (control != nullptr && takesFocus(*control)) return control->identity;
  }
  return 0;
}

bool isValidWindowDescription(const WindowDescription& window) {
  if (window.width <= 0 || window.height <= 0) return false;
  for (std::size_t i = 0; i < window.controlCount; ++i) {
    const ControlDescription& control = window.controls[i];
    if (control.identity == window.identity) return false;
    for (std::size_t j = i + 1; j < window.controlCount; ++j) {
      if (window.controls[j].identity == control.identity) return false;
    }
  }
  for (std::size_t i = 0; i < window.focusOrderCount; ++i) {
    const ControlDescription* control = findControl(window, window.focusOrder[i]);
    if (control == nullptr || !control->tabStop) return false;
  }
  for (std::size_t i = 0; i < window.bindingCount; ++i) {
    const std::uint32_t object = window.bindings[i].object;
    if (object != window.identity && findControl(window, object) == nullptr) return false;
  }
  return true;
}
