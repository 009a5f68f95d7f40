// Test-only: a window system with one window that is always there and keeps
// its controls' instances, for driving a recognition control on a real
// dictation engine without building a window.
#pragma once

#include <cstdint>

#include "base/control_instances.h"
#include "base/window_system.h"

class StandingWindow final : public WindowSystem {
 public:
  explicit StandingWindow(std::uint32_t identity) : identity_(identity) {}

  void preparePlatform() override {}
  void shutDownPlatform() override {}
  bool createWindow(const WindowDescription&) override { return true; }
  bool windowExists(std::uint32_t window) const override { return window == identity_; }
  void showWindow(std::uint32_t) override {}
  void runEventLoop() override {}
  TextValue readControlText(std::uint32_t, std::uint32_t) override { return nullptr; }
  ControlInstances* controlInstances(std::uint32_t window) override {
    return window == identity_ ? &instances_ : nullptr;
  }

 private:
  std::uint32_t identity_;
  ControlInstances instances_;
};
