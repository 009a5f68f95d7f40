#include "platform/linux/window_system.h"

#include <gdk/gdkx.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "base/fatal_error.h"
#include "base/gbk_literals.h"
#include "base/text_encoding.h"
#include "platform/linux/font_fit.h"

// The icon resources, compiled into the program (qiduo.gresource.xml).
extern "C" void qiduo_register_resource(void);

namespace {

constexpr const char* kIconResources[] = {
    "/org/qiduo/icons/16.png",
    "/org/qiduo/icons/32.png",
    "/org/qiduo/icons/48.png",
    "/org/qiduo/icons/64.png",
};

// Buttons smaller than the theme's minimum (语音识别 at 56x32) lose the
// theme's padding and minimum size so that they keep their described size.
constexpr char kCompactButtonCss[] =
    "button.qiduo-compact { padding: 0; min-width: 0; min-height: 0; }";
constexpr char kCompactButtonClass[] = "qiduo-compact";

// How long the window is watched after it is mapped, to make its outer
// frame the described size and centred under a window manager.
constexpr guint kFrameTickMs = 50;
constexpr int kFrameMinTicks = 10;  // window managers decorate a little late
constexpr int kFrameMaxTicks = 40;

void moveToProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  std::string folder(path, static_cast<std::size_t>(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  folder.resize(slash == 0 ? 1 : slash);
  if (chdir(folder.c_str()) != 0) {
    // The program keeps no files; a folder it cannot enter changes nothing.
  }
}

GdkRectangle screenArea() {
  GdkRectangle area{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor != nullptr) gdk_monitor_get_geometry(monitor, &area);
  return area;
}

void installStyles() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactButtonCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// The program's icon in every size it has, small and big alike; a window
// without one just shows the desktop's default. The icons must have been
// registered (qiduo_register_resource).
void applyProgramIcon(GtkWindow* window) {
  GList* icons = nullptr;
  for (const char* resource : kIconResources) {
    GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource, nullptr);
    if (icon != nullptr) icons = g_list_append(icons, icon);
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

bool isShiftOnly(guint modifiers) { return (modifiers & ~GDK_SHIFT_MASK) == 0; }

// Only an X11 window can place itself; elsewhere (Wayland) the compositor
// places every window and frames are drawn by the program itself.
bool placesItself(GtkWidget* window) {
  return GDK_IS_X11_DISPLAY(gtk_widget_get_display(window)) != FALSE;
}

}  // namespace

struct GtkWindowSystem::LoadedWindow {
  GtkWindowSystem* system = nullptr;
  const WindowDescription* description = nullptr;
  GtkWidget* window = nullptr;  // null once destroyed
  bool destroying = false;      // its controls' destroyed events are running
  ControlInstances instances;
  GtkWidget* fixed = nullptr;
  std::vector<std::pair<std::uint32_t, GtkWidget*>> controls;
  int targetLeft = 0;  // where the outer frame belongs, in screen coordinates
  int targetTop = 0;
  guint frameTimer = 0;
  int frameTicks = 0;
  WindowFontFit fontFit;

  GtkWidget* widgetOf(std::uint32_t identity) const {
    for (const auto& control : controls) {
      if (control.first == identity) return control.second;
    }
    return nullptr;
  }

  // The focused edit box, or null when the focus is elsewhere.
  GtkEntry* focusedEntry() const {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    return focus != nullptr && GTK_IS_ENTRY(focus) ? GTK_ENTRY(focus) : nullptr;
  }

  std::uint32_t focusedControl() const {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    for (const auto& control : controls) {
      if (control.second == focus) return control.first;
    }
    return 0;
  }

  bool focusIsOnButton() const {
    const ControlDescription* control = findControl(*description, focusedControl());
    return control != nullptr && control->kind == ControlKind::kPushButton;
  }

  void focusControl(std::uint32_t identity) {
    GtkWidget* widget = widgetOf(identity);
    if (widget != nullptr) gtk_widget_grab_focus(widget);
  }

  // Each control's destroyed event, in the description's order; the loop
  // ends once no window of the program is left.
  void destroyed() {
    if (frameTimer != 0) g_source_remove(frameTimer);
    frameTimer = 0;
    window = nullptr;
    destroying = true;
    for (std::size_t i = 0; i < description->controlCount; ++i) {
      raiseEvent(*description, description->controls[i].identity, EventKind::kDestroyed);
    }
    destroying = false;
    instances.clear();  // those that no destroyed handler took
    system->windowDestroyed();
  }

  // The close button, Alt+F4 and Esc all come here.
  void requestClose() {
    if (window != nullptr && closeRequestAllowed(*description)) gtk_widget_destroy(window);
  }
};

namespace {

using LoadedWindow = GtkWindowSystem::LoadedWindow;

// A window whose icon is still to be set, and the system that sets it.
struct PendingIcon {
  GtkWindowSystem* system;
  GtkWidget* window;  // a reference of its own until the icon is set
};

// The icon is decoded and handed to the window manager once the window's
// first frame is out: a window manager shows it as soon as it arrives, and
// decoding it first would hold the first frame up.
gboolean setProgramIconWhenIdle(gpointer data) {
  const auto* pending = static_cast<const PendingIcon*>(data);
  if (!gtk_widget_in_destruction(pending->window)) {
    pending->system->setProgramIcon(GTK_WINDOW(pending->window));
  }
  g_object_unref(pending->window);
  delete pending;
  return G_SOURCE_REMOVE;
}

gboolean setProgramIconAfterFirstFrame(GtkWidget* window, cairo_t* /*cr*/, gpointer system) {
  g_signal_handlers_disconnect_by_func(
      window, reinterpret_cast<gpointer>(setProgramIconAfterFirstFrame), system);
  // At idle priority: after the frame has been drawn and sent.
  g_idle_add(setProgramIconWhenIdle, new PendingIcon{static_cast<GtkWindowSystem*>(system),
                                                     GTK_WIDGET(g_object_ref(window))});
  return FALSE;
}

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

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<LoadedWindow*>(data)->requestClose();
  return TRUE;  // destruction, if any, has been done by requestClose
}

// Whether the key is one the window itself takes (below).
bool isWindowKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_Escape:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      return true;
    default:
      return false;
  }
}

// The window's own keys, seen before the focused control gets them. A key
// held with Ctrl or Alt is another key; Shift counts only for Tab.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* loaded = static_cast<LoadedWindow*>(data);
  // An input method composing in the edit box comes first: Esc cancels its
  // composition, Enter, Space, Tab and the arrows choose and commit. Without
  // a key snooper (XIM, ibus with none, fcitx) the method sees keys only
  // through the edit box, after this handler; ask it here. Keys it does not
  // want come back unfiltered and are the window's as before.
  GtkEntry* entry = loaded->focusedEntry();
  if (entry != nullptr && isWindowKey(event->keyval) &&
      gtk_entry_im_context_filter_keypress(entry, event)) {
    return TRUE;
  }
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab: {
      // Focus moves only along the described order; GTK's own Ctrl+Tab
      // focus moves would bypass it.
      if (!isShiftOnly(modifiers)) return TRUE;
      const bool backwards = (modifiers & GDK_SHIFT_MASK) != 0;
      const std::uint32_t next =
          nextInFocusOrder(*loaded->description, loaded->focusedControl(), backwards);
      if (next != 0) loaded->focusControl(next);
      return TRUE;
    }
    case GDK_KEY_Escape:
      if (modifiers != 0) return FALSE;
      loaded->requestClose();
      return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      // No button is a default button and Enter never clicks one; the edit
      // box gets it and does nothing with it.
      return loaded->focusIsOnButton() ? TRUE : FALSE;
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
      // GTK would move the focus by position, past the focus order.
      return TRUE;
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      // Left and right move the caret in the edit box; on a button GTK would
      // move the focus.
      return loaded->focusIsOnButton() ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

// Under a window manager the frame adds to the window; shrink the window by
// the frame so that the frame has the described size, and keep the frame's
// top-left at the centred place. With no window manager both already hold.
gboolean onFrameTick(gpointer data) {
  auto* loaded = static_cast<LoadedWindow*>(data);
  GdkWindow* gdkWindow = gtk_widget_get_window(loaded->window);
  ++loaded->frameTicks;
  if (gdkWindow == nullptr) {
    loaded->frameTimer = 0;
    return G_SOURCE_REMOVE;
  }
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdkWindow, &frame);
  const WindowDescription& description = *loaded->description;
  const bool sizeRight = frame.width == description.width && frame.height == description.height;
  const bool placeRight = frame.x == loaded->targetLeft && frame.y == loaded->targetTop;
  if (sizeRight && placeRight && loaded->frameTicks >= kFrameMinTicks) {
    loaded->frameTimer = 0;
    return G_SOURCE_REMOVE;
  }
  if (!sizeRight) {
    const int width = description.width - (frame.width - gdk_window_get_width(gdkWindow));
    const int height = description.height - (frame.height - gdk_window_get_height(gdkWindow));
    if (width > 0 && height > 0) {
      // A fixed-size window keeps min = max = the larger of its default size
      // and its request, so all three change together.
      gtk_widget_set_size_request(loaded->fixed, width, height);
      gtk_window_set_default_size(GTK_WINDOW(loaded->window), width, height);
      gtk_window_resize(GTK_WINDOW(loaded->window), width, height);
    }
  }
  if (!placeRight)
    gtk_window_move(GTK_WINDOW(loaded->window), loaded->targetLeft, loaded->targetTop);
  if (loaded->frameTicks >= kFrameMaxTicks) {
    loaded->frameTimer = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

gboolean onMapEvent(GtkWidget* window, GdkEvent*, gpointer data) {
  auto* loaded = static_cast<LoadedWindow*>(data);
  if (!placesItself(window)) return FALSE;
  if (loaded->frameTimer == 0 && loaded->frameTicks == 0) {
    loaded->frameTimer = g_timeout_add(kFrameTickMs, onFrameTick, loaded);
  }
  return FALSE;
}

GtkWidget* createControl(const ControlDescription& control) {
  switch (control.kind) {
    case ControlKind::kEditBox: {
      GtkWidget* entry = gtk_entry_new();
      gtk_entry_set_max_length(GTK_ENTRY(entry), 0);  // no limit of its own
      gtk_entry_set_activates_default(GTK_ENTRY(entry), FALSE);
      gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);  // never wider than described
      const std::string text = gbkToUtf8(control.text);
      gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
      return entry;
    }
    case ControlKind::kPushButton: {
      const std::string caption = gbkToUtf8(control.text);
      GtkWidget* button = gtk_button_new_with_label(caption.c_str());
      gtk_widget_set_can_default(button, FALSE);
      GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
      // A wrapping label would make GtkFixed grow the button to the wrapped
      // height; a caption too wide is cut with an ellipsis instead.
      if (GTK_IS_LABEL(label)) gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
      return button;
    }
    case ControlKind::kSpeechRecognition: {
      // Holds a place on the window but is never seen and never focused.
      GtkWidget* area = gtk_drawing_area_new();
      gtk_widget_set_no_show_all(area, TRUE);
      return area;
    }
  }
  return nullptr;
}

// A button whose theme minimum exceeds its described size loses the theme's
// padding and minimum size (GtkFixed would otherwise grow it).
void fitButton(GtkWidget* button, const Rect& place) {
  const bool wasVisible = gtk_widget_get_visible(button);
  gtk_widget_show(button);  // hidden widgets measure as 0x0
  int minWidth = 0;
  int minHeight = 0;
  gtk_widget_get_preferred_width(button, &minWidth, nullptr);
  gtk_widget_get_preferred_height_for_width(button, place.width, &minHeight, nullptr);
  if (minWidth > place.width || minHeight > place.height) {
    gtk_style_context_add_class(gtk_widget_get_style_context(button), kCompactButtonClass);
  }
  if (!wasVisible) gtk_widget_hide(button);
}

}  // namespace

GtkWindowSystem::GtkWindowSystem() = default;
GtkWindowSystem::~GtkWindowSystem() = default;

void GtkWindowSystem::preparePlatform() {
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
  displayOpen_ = true;
}

void GtkWindowSystem::shutDownPlatform() {
  for (auto& loaded : windows_) {
    if (loaded->window != nullptr) gtk_widget_destroy(loaded->window);
  }
  windows_.clear();
}

bool GtkWindowSystem::createWindow(const WindowDescription& description) {
  if (!displayOpen_ || find(description.identity) != nullptr) return false;
  if (!stylesInstalled_) {
    installStyles();
    stylesInstalled_ = true;
  }

  auto loaded = std::make_unique<LoadedWindow>();
  loaded->system = this;
  loaded->description = &description;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (window == nullptr) return false;
  loaded->window = window;
  gtk_window_set_title(GTK_WINDOW(window), gbkToUtf8(description.title).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window), description.resizable ? TRUE : FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), description.width, description.height);
  g_signal_connect_after(window, "draw", G_CALLBACK(setProgramIconAfterFirstFrame), this);

  GtkWidget* fixed = gtk_fixed_new();
  loaded->fixed = fixed;
  gtk_widget_set_size_request(fixed, description.width, description.height);
  gtk_container_add(GTK_CONTAINER(window), fixed);

  // GtkFixed paints its children in the order they were put, the last on
  // top; the description lists them the first on top.
  for (std::size_t i = description.controlCount; i-- > 0;) {
    const ControlDescription& control = description.controls[i];
    GtkWidget* widget = createControl(control);
    if (widget == nullptr) {
      gtk_widget_destroy(window);
      return false;
    }
    gtk_widget_set_size_request(widget, control.place.width, control.place.height);
    if (control.accessibleName != nullptr) {
      atk_object_set_name(gtk_widget_get_accessible(widget),
                          gbkToUtf8(control.accessibleName).c_str());
    }
    const bool focusable = control.visible && control.enabled && control.tabStop;
    gtk_widget_set_can_focus(widget, focusable ? TRUE : FALSE);
    gtk_widget_set_sensitive(widget, control.enabled ? TRUE : FALSE);
    gtk_fixed_put(GTK_FIXED(fixed), widget, control.place.left, control.place.top);
    if (control.visible && control.kind != ControlKind::kSpeechRecognition) {
      gtk_widget_show(widget);
    }
    if (control.kind == ControlKind::kPushButton) {
      fitButton(widget, control.place);
      g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), loaded.get());
    }
    if (control.visible && control.kind != ControlKind::kSpeechRecognition) {
      loaded->fontFit.add(widget, control.place);
    }
    loaded->controls.emplace_back(control.identity, widget);
  }
  gtk_widget_show(fixed);
  loaded->fontFit.fit();

  const GdkRectangle screen = screenArea();
  loaded->targetLeft = screen.x + centredCoordinate(screen.width, description.width);
  loaded->targetTop = screen.y + centredCoordinate(screen.height, description.height);
  if (placesItself(window)) {
    gtk_window_move(GTK_WINDOW(window), loaded->targetLeft, loaded->targetTop);
  }

  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), loaded.get());
  g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), loaded.get());
  g_signal_connect(window, "map-event", G_CALLBACK(onMapEvent), loaded.get());
  g_signal_connect(window, "destroy", G_CALLBACK(onDestroy), loaded.get());
  windows_.push_back(std::move(loaded));
  return true;
}

bool GtkWindowSystem::windowExists(std::uint32_t window) const { return find(window) != nullptr; }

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
  if (noticeOwner() == nullptr) return;
  loopRunning_ = true;
  gtk_main();
  loopRunning_ = false;
}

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

ControlInstances* GtkWindowSystem::controlInstances(std::uint32_t window) {
  for (const auto& loaded : windows_) {
    if ((loaded->window != nullptr || loaded->destroying) &&
        loaded->description->identity == window) {
      return &loaded->instances;
    }
  }
  return nullptr;
}

void GtkWindowSystem::setProgramIcon(GtkWindow* window) {
  if (!iconsRegistered_) {
    qiduo_register_resource();
    iconsRegistered_ = true;
  }
  applyProgramIcon(window);
}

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

void GtkWindowSystem::windowDestroyed() {
  if (loopRunning_ && noticeOwner() == nullptr) gtk_main_quit();
}
