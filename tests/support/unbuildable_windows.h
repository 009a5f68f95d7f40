// Test-only: the platform's real window system in every respect but one: no
// window can be built, so start-up takes its fatal path ("载入启动窗口失败").
// The fault-injection programs of both platforms put it in front of their
// backend's window system.
#pragma once

#include <cstdint>

#include "base/window_system.h"

class UnbuildableWindows final : public WindowSystem {
 public:
  explicit UnbuildableWindows(WindowSystem& real) : real_(real) {}
  void preparePlatform() override { real_.preparePlatform(); }
  void shutDownPlatform() override { real_.shutDownPlatform(); }
  bool createWindow(const WindowDescription&) override { return false; }
  bool windowExists(std::uint32_t window) const override { return real_.windowExists(window); }
  void showWindow(std::uint32_t window) override { real_.showWindow(window); }
  void runEventLoop() override { real_.runEventLoop(); }
  TextValue readControlText(std::uint32_t window, std::uint32_t control) override {
    return real_.readControlText(window, control);
  }
  ControlInstances* controlInstances(std::uint32_t window) override {
    return real_.controlInstances(window);
  }

 private:
  WindowSystem& real_;
};
