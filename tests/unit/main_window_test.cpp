#include "app/main_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/identities.h"
#include "base/gbk_literals.h"

namespace {

TEST(MainWindowTest, IsAValidFixedSizeUntitledWindow) {
  const WindowDescription& w = mainWindowDescription();
  EXPECT_TRUE(isValidWindowDescription(w));
  EXPECT_EQ(w.identity, 0x52010001u);
  EXPECT_EQ(w.width, 532);
  EXPECT_EQ(w.height, 250);
  EXPECT_EQ(textLength(w.title), 0u);
  EXPECT_FALSE(w.resizable);
  EXPECT_FALSE(w.maximizable);
  EXPECT_TRUE(w.minimizable);
}

TEST(MainWindowTest, ControlsInStackingOrderWithTheirPlaces) {
  struct Expected {
    std::uint32_t identity;
    ControlKind kind;
    Rect place;
    TextValue text;
    bool visible;
    bool tabStop;
  };
  const Expected expected[] = {
      {0x16010022,
       ControlKind::kPushButton,
       {336, 88, 56, 32},
       gbk::kRecognitionButtonText,
       true,
       true},
      {0x16010012, ControlKind::kSpeechRecognition, {416, 96, 48, 40}, nullptr, false, false},
      {0x16010003, ControlKind::kPushButton, {208, 104, 104, 48}, gbk::kOkButtonText, true, true},
      {0x16010002, ControlKind::kEditBox, {120, 16, 240, 40}, nullptr, true, true},
  };
  const WindowDescription& w = mainWindowDescription();
  ASSERT_EQ(w.controlCount, 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const ControlDescription& c = w.controls[i];
    EXPECT_EQ(c.identity, expected[i].identity) << i;
    EXPECT_EQ(c.kind, expected[i].kind) << i;
    EXPECT_EQ(c.place.left, expected[i].place.left) << i;
    EXPECT_EQ(c.place.top, expected[i].place.top) << i;
    EXPECT_EQ(c.place.width, expected[i].place.width) << i;
    EXPECT_EQ(c.place.height, expected[i].place.height) << i;
    EXPECT_EQ(compareTexts(c.text, expected[i].text), 0) << i;
    EXPECT_EQ(c.visible, expected[i].visible) << i;
    EXPECT_TRUE(c.enabled) << i;
    EXPECT_EQ(c.tabStop, expected[i].tabStop) << i;
  }
}

TEST(MainWindowTest, TabCyclesEditBoxOkRecognitionAndNeverTheHiddenControl) {
  const WindowDescription& w = mainWindowDescription();
  std::uint32_t at = identity::kEditBox;
  const std::uint32_t forward[] = {identity::kOkButton, identity::kRecognitionButton,
                                   identity::kEditBox};
  for (std::uint32_t next : forward) EXPECT_EQ(at = nextInFocusOrder(w, at, false), next);
  const std::uint32_t backward[] = {identity::kRecognitionButton, identity::kOkButton,
                                    identity::kEditBox};
  for (std::uint32_t next : backward) EXPECT_EQ(at = nextInFocusOrder(w, at, true), next);
}

}  // namespace
