// The GTK window system and notice in-process, on a real X display (run by
// with-xvfb.sh): windows built from descriptions other than MainWindow's,
// close verdicts, the window's own keys, the edit box read as GBK, and what
// keeps running while a notice is up.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/text_encoding.h"
#include "base/window_description.h"
#include "platform/linux/notices.h"
#include "platform/linux/speech/linux_speech.h"
#include "platform/linux/window_system.h"

namespace {

constexpr std::uint32_t kWindow = 0x52000001;
constexpr std::uint32_t kEdit = 0x16000001;
constexpr std::uint32_t kFirstButton = 0x16000002;
constexpr std::uint32_t kSecondButton = 0x16000003;
constexpr std::uint32_t kNoTabButton = 0x16000004;
constexpr std::uint32_t kHidden = 0x16000005;

// What the handlers saw, in order.
std::vector<std::string> gEvents;
Verdict gCloseVerdict = Verdict::kNone;

Verdict OnCanClose(TextValue* /*argument*/) {
  gEvents.push_back("can close");
  return gCloseVerdict;
}
Verdict OnFirstClicked(TextValue* /*argument*/) {
  gEvents.push_back("clicked first");
  return Verdict::kNone;
}
Verdict OnSecondClicked(TextValue* /*argument*/) {
  gEvents.push_back("clicked second");
  return Verdict::kNone;
}
Verdict OnEditDestroyed(TextValue* /*argument*/) {
  gEvents.push_back("destroyed edit");
  return Verdict::kNone;
}
Verdict OnHiddenDestroyed(TextValue* /*argument*/) {
  gEvents.push_back("destroyed hidden");
  return Verdict::kNone;
}

const char kFirstCaption[] = "A";
const char kSecondCaption[] = "B";
const char kNoTabCaption[] = "C";

// Not MainWindow: other places, sizes, a button outside the focus order, and
// a focus order that is not the stacking order.
const ControlDescription kControls[] = {
    {kSecondButton,
     "second",
     ControlKind::kPushButton,
     {200, 20, 90, 30},
     kSecondCaption,
     true,
     true,
     true},
    {kHidden,
     "hidden",
     ControlKind::kSpeechRecognition,
     {300, 100, 40, 40},
     nullptr,
     false,
     true,
     false},
    {kEdit, "edit", ControlKind::kEditBox, {10, 60, 150, 36}, nullptr, true, true, true},
    {kFirstButton,
     "first",
     ControlKind::kPushButton,
     {10, 10, 70, 40},
     kFirstCaption,
     true,
     true,
     true},
    {kNoTabButton,
     "no tab",
     ControlKind::kPushButton,
     {100, 110, 60, 30},
     kNoTabCaption,
     true,
     true,
     false},
};
const std::uint32_t kFocusOrder[] = {kFirstButton, kEdit, kSecondButton};
const EventBinding kBindings[] = {
    {kWindow, EventKind::kCanBeClosed, OnCanClose},
    {kFirstButton, EventKind::kClicked, OnFirstClicked},
    {kSecondButton, EventKind::kClicked, OnSecondClicked},
    {kEdit, EventKind::kDestroyed, OnEditDestroyed},
    {kHidden, EventKind::kDestroyed, OnHiddenDestroyed},
};
const WindowDescription kDescription = {
    kWindow,     "test window",
    0,           0,
    400,         200,
    nullptr,     false,
    false,       true,
    kControls,   std::size(kControls),
    kFocusOrder, std::size(kFocusOrder),
    kBindings,   std::size(kBindings),
};

void processEvents() {
  // Two rounds: a configure or map often queues further work.
  for (int round = 0; round < 2; ++round) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(20 * 1000);
  }
}

void settle(int milliseconds) {
  const gint64 end = g_get_monotonic_time() + milliseconds * 1000;
  while (g_get_monotonic_time() < end) processEvents();
}

class GtkBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { windows_.preparePlatform(); }

  void SetUp() override {
    gEvents.clear();
    gCloseVerdict = Verdict::kNone;
    ASSERT_TRUE(windows_.createWindow(kDescription));
    windows_.showWindow(kWindow);
    processEvents();
    window_ = windows_.noticeOwner();
    ASSERT_NE(window_, nullptr);
  }

  void TearDown() override {
    gCloseVerdict = Verdict::kAllow;
    if (windows_.windowExists(kWindow)) gtk_widget_destroy(GTK_WIDGET(window_));
    processEvents();
  }

  // The control widgets in the GtkFixed, by the caption or kind given.
  GtkWidget* child(bool (*matches)(GtkWidget*)) const {
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(window_));
    GList* children = gtk_container_get_children(GTK_CONTAINER(fixed));
    GtkWidget* found = nullptr;
    for (GList* at = children; at != nullptr; at = at->next) {
      if (matches(GTK_WIDGET(at->data))) found = GTK_WIDGET(at->data);
    }
    g_list_free(children);
    return found;
  }
  GtkWidget* button(const char* caption) const {
    static const char* wanted;
    wanted = caption;
    return child([](GtkWidget* w) {
      return GTK_IS_BUTTON(w) && std::string(gtk_button_get_label(GTK_BUTTON(w))) == wanted;
    });
  }
  GtkWidget* entry() const {
    return child([](GtkWidget* w) { return GTK_IS_ENTRY(w) != 0; });
  }
  GtkWidget* hidden() const {
    return child([](GtkWidget* w) { return GTK_IS_DRAWING_AREA(w) != 0; });
  }

  // A key as the window receives it from X.
  void pressKey(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window_))));
    event->key.keyval = keyval;
    event->key.state = modifiers;
    event->key.time = GDK_CURRENT_TIME;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
    processEvents();
  }

  std::uint32_t focused() const {
    GtkWidget* focus = gtk_window_get_focus(window_);
    if (focus == nullptr) return 0;
    if (focus == entry()) return kEdit;
    if (focus == button(kFirstCaption)) return kFirstButton;
    if (focus == button(kSecondCaption)) return kSecondButton;
    if (focus == button(kNoTabCaption)) return kNoTabButton;
    return 1;  // something else
  }

  static GtkWindowSystem windows_;
  // A notice's warm-up may fire after the notice is gone; with no voice
  // made it leaves the engine alone.
  static LinuxLibraries libraries_;
  static LinuxSpeech speech_;
  GtkWindow* window_ = nullptr;
};

GtkWindowSystem GtkBackendTest::windows_;
LinuxLibraries GtkBackendTest::libraries_;
LinuxSpeech GtkBackendTest::speech_{libraries_};

TEST_F(GtkBackendTest, ControlsAtTheirDescribedPlacesAndTheHiddenOneNeverShown) {
  struct Case {
    GtkWidget* widget;
    Rect place;
  };
  const Case cases[] = {
      {button(kFirstCaption), {10, 10, 70, 40}},
      {button(kSecondCaption), {200, 20, 90, 30}},
      {button(kNoTabCaption), {100, 110, 60, 30}},
      {entry(), {10, 60, 150, 36}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.widget, nullptr);
    GtkAllocation a;
    gtk_widget_get_allocation(c.widget, &a);
    EXPECT_EQ(a.x, c.place.left);
    EXPECT_EQ(a.y, c.place.top);
    EXPECT_EQ(a.width, c.place.width);
    EXPECT_EQ(a.height, c.place.height);
    EXPECT_TRUE(gtk_widget_get_mapped(c.widget));
  }
  ASSERT_NE(hidden(), nullptr);
  EXPECT_FALSE(gtk_widget_get_visible(hidden()));
  EXPECT_FALSE(gtk_widget_get_can_focus(hidden()));
  EXPECT_FALSE(gtk_widget_get_can_focus(button(kNoTabCaption)));
  // The window keeps the described size and cannot be resized.
  EXPECT_FALSE(gtk_window_get_resizable(window_));
  EXPECT_EQ(gdk_window_get_width(gtk_widget_get_window(GTK_WIDGET(window_))), 400);
  EXPECT_EQ(gdk_window_get_height(gtk_widget_get_window(GTK_WIDGET(window_))), 200);
}

TEST_F(GtkBackendTest, TabFollowsTheDescribedFocusOrderBothWays) {
  EXPECT_EQ(focused(), kFirstButton);  // the first of the focus order
  const std::uint32_t forward[] = {kEdit, kSecondButton, kFirstButton, kEdit};
  for (std::uint32_t expected : forward) {
    pressKey(GDK_KEY_Tab);
    EXPECT_EQ(focused(), expected);
  }
  const std::uint32_t backward[] = {kFirstButton, kSecondButton, kEdit};
  for (std::uint32_t expected : backward) {
    pressKey(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    EXPECT_EQ(focused(), expected);
  }
  // Ctrl+Tab is another key: no focus move of GTK's own.
  pressKey(GDK_KEY_Tab, GDK_CONTROL_MASK);
  EXPECT_EQ(focused(), kEdit);
  // Neither do the arrows move it, in the edit box or on a button.
  pressKey(GDK_KEY_Down);
  EXPECT_EQ(focused(), kEdit);
  pressKey(GDK_KEY_Tab);
  pressKey(GDK_KEY_Right);
  pressKey(GDK_KEY_Left);
  EXPECT_EQ(focused(), kSecondButton);
}

TEST_F(GtkBackendTest, SpaceClicksTheFocusedButtonAndEnterDoesNot) {
  pressKey(GDK_KEY_Return);
  pressKey(GDK_KEY_KP_Enter);
  // A keyboard click is reported only after the button has been shown
  // pressed for a moment: wait longer than that.
  settle(500);
  EXPECT_TRUE(gEvents.empty());
  pressKey(GDK_KEY_space);
  settle(500);
  EXPECT_EQ(gEvents, std::vector<std::string>{"clicked first"});
  gEvents.clear();
  gtk_button_clicked(GTK_BUTTON(button(kSecondCaption)));
  EXPECT_EQ(gEvents, std::vector<std::string>{"clicked second"});
}

TEST_F(GtkBackendTest, CloseRequestsAskTheWindowFirst) {
  // Refused: the window stays, whether asked by Esc or by the close button.
  gCloseVerdict = Verdict::kRefuse;
  pressKey(GDK_KEY_Escape);
  gtk_window_close(window_);
  processEvents();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"can close", "can close"}));
  EXPECT_TRUE(windows_.windowExists(kWindow));
  // Shift+Esc is not a close request at all.
  gEvents.clear();
  pressKey(GDK_KEY_Escape, GDK_SHIFT_MASK);
  EXPECT_TRUE(gEvents.empty());
  // No verdict lets it go; each control's destroyed event is raised.
  gCloseVerdict = Verdict::kNone;
  pressKey(GDK_KEY_Escape);
  EXPECT_FALSE(windows_.windowExists(kWindow));
  EXPECT_EQ(windows_.noticeOwner(), nullptr);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"can close", "destroyed hidden", "destroyed edit"}));
  // The loop is not entered once no window is left.
  windows_.runEventLoop();
}

TEST_F(GtkBackendTest, EditBoxIsReadAsAFreshGbkCopyOrNullWhenEmpty) {
  EXPECT_EQ(windows_.readControlText(kWindow, kEdit), nullptr);
  struct Case {
    const char* utf8;
    const char* gbk;
  };
  const Case cases[] = {
      {"现在几点了", "\xCF\xD6\xD4\xDA\xBC\xB8\xB5\xE3\xC1\xCB"},
      {"a😀b", "a?b"},  // GBK cannot hold it
      {"x ", "x "},
  };
  for (const Case& c : cases) {
    gtk_entry_set_text(GTK_ENTRY(entry()), c.utf8);
    TextValue first = windows_.readControlText(kWindow, kEdit);
    TextValue second = windows_.readControlText(kWindow, kEdit);
    EXPECT_EQ(compareTexts(first, c.gbk), 0) << c.utf8;
    EXPECT_NE(first, second);  // each read is a copy of its own
    releaseText(first);
    releaseText(second);
  }
  EXPECT_EQ(windows_.readControlText(kWindow + 1, kEdit), nullptr);
}

TEST_F(GtkBackendTest, NoticeIsModalOverTheWindowWhileTimersAndOtherThreadsGoOn) {
  GtkNoticePresenter notices(windows_, speech_.synthesizer);
  struct Seen {
    std::atomic<bool> idleFromThread{false};
    int timerTicks = 0;
    bool modal = false;
    bool transientForWindow = false;
    std::string title;
    GtkWindow* owner = nullptr;
  } seen;
  seen.owner = window_;

  // A timer of the GUI thread, and a notification from a worker thread,
  // both while the notice is up; the notification then closes the notice.
  const guint timer = g_timeout_add(
      10,
      [](gpointer data) -> gboolean {
        ++static_cast<Seen*>(data)->timerTicks;
        return G_SOURCE_CONTINUE;
      },
      &seen);
  std::thread worker([&seen] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* s = static_cast<Seen*>(data);
          s->idleFromThread = true;
          GList* toplevels = gtk_window_list_toplevels();
          for (GList* at = toplevels; at != nullptr; at = at->next) {
            if (!GTK_IS_MESSAGE_DIALOG(at->data)) continue;
            GtkWindow* dialog = GTK_WINDOW(at->data);
            s->modal = gtk_window_get_modal(dialog);
            s->transientForWindow = gtk_window_get_transient_for(dialog) == s->owner;
            s->title = gtk_window_get_title(dialog);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
          }
          g_list_free(toplevels);
          return G_SOURCE_REMOVE;
        },
        &seen);
  });
  notices.showNotice("\xCE\xD2\xCA\xC7\xC6\xE6\xB6\xE4");  // 我是奇朵
  worker.join();
  g_source_remove(timer);

  EXPECT_TRUE(seen.idleFromThread);
  EXPECT_GE(seen.timerTicks, 5);
  EXPECT_TRUE(seen.modal);
  EXPECT_TRUE(seen.transientForWindow);
  EXPECT_EQ(seen.title, "信息：");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
