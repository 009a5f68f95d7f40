// The GTK 3 window system: builds each window from its description (GtkFixed
// with exactly placed controls), handles the window's own keys (Tab,
// Shift+Tab, Esc), raises the description's events and runs the GTK loop.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/window_system.h"
#include "platform/linux/program_icon.h"

class GtkWindowSystem final : public WindowSystem {
 public:
  GtkWindowSystem();
  ~GtkWindowSystem() override;
  GtkWindowSystem(const GtkWindowSystem&) = delete;
  GtkWindowSystem& operator=(const GtkWindowSystem&) = delete;

  void preparePlatform() override;
  void shutDownPlatform() override;
  bool createWindow(const WindowDescription& window) override;
  bool windowExists(std::uint32_t window) const override;
  void showWindow(std::uint32_t window) override;
  void runEventLoop() override;
  TextValue readControlText(std::uint32_t window, std::uint32_t control) override;
  ControlInstances* controlInstances(std::uint32_t window) override;

  // The program's window that a notice is placed over, or null when none is
  // left.
  GtkWindow* noticeOwner() const;

  struct LoadedWindow;

 private:
  LoadedWindow* find(std::uint32_t window) const;
  void windowDestroyed();

  std::vector<std::unique_ptr<LoadedWindow>> windows_;
  bool displayOpen_ = false;      // preparePlatform has opened it
  bool stylesInstalled_ = false;  // on the display's screen
  ProgramIcon icon_;
  bool loopRunning_ = false;
};
