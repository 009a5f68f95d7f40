/*
 * Builds each described window as a GTK toplevel holding a GtkFixed with its controls at their
 * exact places, keeps one LoadedWindow per window in windows_, and runs the GTK main loop.
 * preparePlatform has to run first, since createWindow refuses until the display is open. The
 * signal handlers get their LoadedWindow as user data and pass clicks to raiseEvent, close
 * requests to requestClose, keys to handleWindowKey and destruction to destroyed. A LoadedWindow
 * whose window pointer is null counts as gone for find and noticeOwner.
 */
#include "platform/linux/window_system.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "base/fatal_error.h"
#include "base/gbk_literals.h"
#include "base/text_encoding.h"
#include "platform/linux/loaded_window.h"
#include "platform/linux/window_controls.h"
#include "platform/linux/window_keys.h"

namespace {

// Makes the executable's folder the working directory; if readlink fails or the path has no slash,
// the working directory stays as it is.
void moveToProgramFolder() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the length it returns is used and one byte is left spare.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  std::string folder(path, static_cast<std::size_t>(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  // For "/opt/qiduo/qiduo" the last slash is at 10 and the folder is "/opt/qiduo"; for "/qiduo" it
  // is at 0 and the folder is "/" rather than empty.
  folder.resize(slash == 0 ? 1 : slash);
  if (chdir(folder.c_str()) != 0) {
    // The program keeps no files; a folder it cannot enter changes nothing.
  }
}

using LoadedWindow = GtkWindowSystem::LoadedWindow;

// Finds the clicked widget's control identity by a linear search of controls; a widget not in the
// list raises nothing.
void onButtonClicked(GtkButton* button, gpointer data) {
  auto* loaded = static_cast<LoadedWindow*>(data);
  for (const auto& control : loaded->controls) {
    if (control.second == GTK_WIDGET(button)) {
      raiseEvent(*loaded->description, control.first, EventKind::kClicked);
      return;
    }
  }
}

void onDestroy(GtkWidget*, gpointer data) { static_cast<LoadedWindow*>(data)->destroyed(); }

// Returning TRUE keeps GTK's default handler from destroying the window itself.
gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<LoadedWindow*>(data)->requestClose();
  return TRUE;  // destruction, if any, has been done by requestClose
}

// Connected on the toplevel, so it runs before the focused control gets the key, and TRUE keeps
// the key from that control.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  return handleWindowKey(*static_cast<LoadedWindow*>(data), event) ? TRUE : FALSE;
}

}  // namespace

GtkWindowSystem::GtkWindowSystem() = default;
GtkWindowSystem::~GtkWindowSystem() = default;

void GtkWindowSystem::preparePlatform() {
  // The folder change comes before GTK is started.
  moveToProgramFolder();
  // GTK's own choice of display: Wayland in a Wayland session (where the
  // compositor places the window), X11 otherwise (where the program centres
  // it).
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs(
        "qiduo: cannot open a display; run it in a graphical session (DISPLAY or "
        "WAYLAND_DISPLAY)\n",
        stderr);
    fatalRuntimeError(gbk::kStartWindowFailed, 0);
  }
  // Set only after gtk_init_check succeeds.
  displayOpen_ = true;
}

// The LoadedWindows are still in windows_ while their widgets are destroyed, because each
// "destroy" signal reaches onDestroy with that LoadedWindow as data; clear comes only afterwards.
void GtkWindowSystem::shutDownPlatform() {
  for (auto& loaded : windows_) {
    if (loaded->window != nullptr) gtk_widget_destroy(loaded->window);
  }
  windows_.clear();
}

bool GtkWindowSystem::createWindow(const WindowDescription& description) {
  // find skips windows whose widget is gone, so a destroyed window's identity can be used again.
  if (!displayOpen_ || find(description.identity) != nullptr) return false;
  if (!stylesInstalled_) {
    installControlStyles();
    stylesInstalled_ = true;
  }

  auto loaded = std::make_unique<LoadedWindow>();
  loaded->system = this;
  // The description is kept by address and has to outlive the window.
  loaded->description = &description;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) return false;
  loaded->window = window;
  gtk_window_set_title(GTK_WINDOW(window), gbkToUtf8(description.title).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), description.resizable ? TRUE : FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), description.width, description.height);
  icon_.setAfterFirstFrame(window);

  GtkWidget* fixed = gtk_fixed_new();
  loaded->fixed = fixed;
  gtk_widget_set_size_request(fixed, description.width, description.height);
  gtk_container_add(GTK_CONTAINER(window), fixed);

  // GtkFixed paints its children in the order they were put, the last on
  // top; the description lists them the first on top.
  for (std::size_t i = description.controlCount; i-- > 0;) {
    const ControlDescription& control = description.controls[i];
    GtkWidget* widget = createControlWidget(control);
    // An unknown kind destroys the window and every control already put into it; loaded is not yet
    // in windows_ and has no signals, so the unique_ptr frees it.
    if (widget == nullptr) {
      gtk_widget_destroy(window);
      return false;
    }
    gtk_widget_set_size_request(widget, control.place.width, control.place.height);
    if (control.accessibleName != nullptr) {
      atk_object_set_name(gtk_widget_get_accessible(widget),
                          gbkToUtf8(control.accessibleName).c_str());
    }
    // Focus needs a control that is visible, enabled and a tab stop; sensitivity follows enabled
    // alone.
    const bool focusable = control.visible && control.enabled && control.tabStop;
    gtk_widget_set_can_focus(widget, focusable ? TRUE : FALSE);
    gtk_widget_set_sensitive(widget, control.enabled ? TRUE : FALSE);
    gtk_fixed_put(GTK_FIXED(fixed), widget, control.place.left, control.place.top);
    // Hidden controls and the speech recognition area are put but never shown.
    if (control.visible && control.kind != ControlKind::kSpeechRecognition) {
      gtk_widget_show(widget);
    }
    if (control.kind == ControlKind::kPushButton) {
      fitButton(widget, control.place);
      // loaded.get() stays valid after the move into windows_, because moving a unique_ptr does
      // not move the object.
      g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), loaded.get());
    }
    if (control.visible && control.kind != ControlKind::kSpeechRecognition) {
      loaded->fontFit.add(widget, control.place);
    }
    // Filled in reverse described order, which is the order onButtonClicked searches.
    loaded->controls.emplace_back(control.identity, widget);
  }
  gtk_widget_show(fixed);
  loaded->fontFit.fit();

  loaded->placement.place(window, fixed, description);

  // The window's signals are connected only after the last failing return, so no handler can get a
  // LoadedWindow that was freed.
  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), loaded.get());
  g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), loaded.get());
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), loaded.get());
  windows_.push_back(std::move(loaded));
  return true;
}

bool GtkWindowSystem::windowExists(std::uint32_t window) const { return find(window) != nullptr; }

// Starting the focus order from 0 gives its first control; 0 as the answer means there is none,
// and focus is left alone.
void GtkWindowSystem::showWindow(std::uint32_t window) {
  LoadedWindow* loaded = find(window);
  if (loaded == nullptr) return;
  // The focus starts in the first control of the focus order.
  const std::uint32_t first = nextInFocusOrder(*loaded->description, 0, false);
  if (first != 0) loaded->focusControl(first);
  gtk_widget_show(loaded->window);
  // Activates it; with no window manager this gives it the X input focus.
  gtk_window_present(GTK_WINDOW(loaded->window));
}

void GtkWindowSystem::runEventLoop() {
  // Returns at once when no window is left; loopRunning_ lets windowDestroyed quit only a running
  // loop.
  if (noticeOwner() == nullptr) return;
  loopRunning_ = true;
  gtk_main();
  loopRunning_ = false;
}

// Answers an entry's text or a button's label, converted to GBK and copied into a fresh TextValue.
// It answers null for an unknown window or control, or for any other widget.
TextValue GtkWindowSystem::readControlText(std::uint32_t window, std::uint32_t control) {
  LoadedWindow* loaded = find(window);
  if (loaded == nullptr) return nullptr;
  GtkWidget* widget = loaded->widgetOf(control);
  const char* utf8 = nullptr;
  if (widget != nullptr && GTK_IS_ENTRY(widget)) {
    utf8 = gtk_entry_get_text(GTK_ENTRY(widget));
  } else if (widget != nullptr && GTK_IS_BUTTON(widget)) {
    utf8 = gtk_button_get_label(GTK_BUTTON(widget));
  }
  if (utf8 == nullptr) return nullptr;
  const std::string text = utf8ToGbk(utf8);
  return copyToText(text.data(), text.size());
}

// Unlike find, this also accepts a window whose widget is gone while its destroying flag is set.
ControlInstances* GtkWindowSystem::controlInstances(std::uint32_t window) {
  for (const auto& loaded : windows_) {
    if ((loaded->window != nullptr || loaded->destroying) &&
        loaded->description->identity == window) {
      return &loaded->instances;
    }
  }
  return nullptr;
}

// The first live window in creation order.
GtkWindow* GtkWindowSystem::noticeOwner() const {
  for (const auto& loaded : windows_) {
    if (loaded->window != nullptr) return GTK_WINDOW(loaded->window);
  }
  return nullptr;
}

GtkWindowSystem::LoadedWindow* GtkWindowSystem::find(std::uint32_t window) const {
  for (const auto& loaded : windows_) {
    if (loaded->window != nullptr && loaded->description->identity == window) return loaded.get();
  }
  return nullptr;
}

// Ends gtk_main once the last live window is gone.
void GtkWindowSystem::windowDestroyed() {
  if (loopRunning_ && noticeOwner() == nullptr) gtk_main_quit();
}
