/*
 * Tests the table-driven window description. raiseEvent calls the handler bound to a control and
 * event and yields kNone otherwise, closeRequestAllowed allows closing unless a handler refuses,
 * and nextInFocusOrder walks the focus order, skipping what cannot take focus and wrapping.
 * centredCoordinate halves the spare space, and isValidWindowDescription rejects broken tables.
 */
#include "base/window_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shared by every test in this file, so a test that reads it clears it first.
std::string gHandled;

Verdict onCreated(TextValue* argument) {
  gHandled += argument == nullptr ? "created;" : "created with an argument;";
  return Verdict::kNone;
}
Verdict refuse(TextValue* /*argument*/) { return Verdict::kRefuse; }

// Control 3 is disabled, and control 5 is absent from kOrder, so neither may be reached through
// the focus order.
constexpr ControlDescription kControls[] = {
    {2, "a", ControlKind::kEditBox, {0, 0, 10, 10}, nullptr, true, true, true},
    {3, "b", ControlKind::kPushButton, {0, 0, 10, 10}, nullptr, true, false, true},  // disabled
    {4, "c", ControlKind::kPushButton, {0, 0, 10, 10}, nullptr, true, true, true},
    {5, "hidden", ControlKind::kSpeechRecognition, {0, 0, 10, 10}, nullptr, false, true, false},
};
constexpr std::uint32_t kOrder[] = {2, 3, 4};
constexpr EventBinding kBindings[] = {{1, EventKind::kCreated, onCreated}};

// Window 1 with all four controls, the three-entry focus order and the single created binding;
// tests copy it and change one field at a time.
WindowDescription window() {
  return {1,     "w",  0,         0, 100,    50, nullptr,   false,
          false, true, kControls, 4, kOrder, 3,  kBindings, 1};
}

TEST(WindowDescriptionTest, RaisesBoundEventsAndDropsTheRest) {
  gHandled.clear();
  EXPECT_EQ(raiseEvent(window(), 1, EventKind::kCreated), Verdict::kNone);
  // An event or control with no binding calls nothing and yields kNone.
  EXPECT_EQ(raiseEvent(window(), 1, EventKind::kMoved), Verdict::kNone);
  EXPECT_EQ(raiseEvent(window(), 2, EventKind::kCreated), Verdict::kNone);
  EXPECT_EQ(gHandled, "created;");
}

TEST(WindowDescriptionTest, OnlyARefusalKeepsTheWindow) {
  // The default window has no kCanBeClosed binding, so closing is allowed.
  EXPECT_TRUE(closeRequestAllowed(window()));
  const EventBinding refusing[] = {{1, EventKind::kCanBeClosed, refuse}};
  WindowDescription w = window();
  w.bindings = refusing;
  EXPECT_FALSE(closeRequestAllowed(w));
}

TEST(WindowDescriptionTest, FocusSkipsWhatCannotTakeItAndWraps) {
  // From 2 forward, disabled 3 is skipped, giving 4, and from 4 it wraps to 2; backwards gives the
  // same pairs because only two controls can take focus.
  EXPECT_EQ(nextInFocusOrder(window(), 2, false), 4u);
  EXPECT_EQ(nextInFocusOrder(window(), 4, false), 2u);
  EXPECT_EQ(nextInFocusOrder(window(), 2, true), 4u);
  EXPECT_EQ(nextInFocusOrder(window(), 4, true), 2u);
  EXPECT_EQ(nextInFocusOrder(window(), 5, false), 2u);  // from outside: the first
  EXPECT_EQ(nextInFocusOrder(window(), 0, true), 4u);   // backwards: the last
}

TEST(WindowDescriptionTest, CentringTruncatesTowardZero) {
  // (1024 - 532) / 2 = 246, while 401 - 532 = -131 halves to -65.5, which truncates toward zero to
  // -65 as C++ integer division does.
  EXPECT_EQ(centredCoordinate(1024, 532), 246);
  EXPECT_EQ(centredCoordinate(768, 250), 259);
  EXPECT_EQ(centredCoordinate(1023, 532), 245);
  EXPECT_EQ(centredCoordinate(400, 532), -66);
  EXPECT_EQ(centredCoordinate(401, 532), -65);  // -65.5 toward zero
}

TEST(WindowDescriptionTest, ValidationCatchesBrokenDescriptions) {
  EXPECT_TRUE(isValidWindowDescription(window()));
  const std::uint32_t badOrder[] = {2, 5};  // 5 is no tab stop
  WindowDescription w = window();
  w.focusOrder = badOrder;
  w.focusOrderCount = 2;
  EXPECT_FALSE(isValidWindowDescription(w));
  // A binding for control 99, which is not among the controls, makes the description invalid.
  const EventBinding strayBinding[] = {{99, EventKind::kClicked, refuse}};
  w = window();
  w.bindings = strayBinding;
  EXPECT_FALSE(isValidWindowDescription(w));
  // Two controls with the same id; the focus order and bindings are emptied so only the duplicate
  // can make validation fail.
  const ControlDescription twice[] = {kControls[0], kControls[0]};
  w = window();
  w.controls = twice;
  w.controlCount = 2;
  w.focusOrderCount = 0;
  w.bindingCount = 0;
  EXPECT_FALSE(isValidWindowDescription(w));
}

}  // namespace
