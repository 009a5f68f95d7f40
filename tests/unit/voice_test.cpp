/*
 * Tests the Voice record against the fake platform, whose journal logs each create, destroy and
 * speak and whose synthesizer counts created and live engine voices. construct binds at most once,
 * reset destroys before creating so only one engine voice is live, and release empties the
 * binding. speak succeeds only in mode 0 on a bound voice whose engine accepts the request. The
 * program-wide voice goes through the same steps at start, at window creation and at exit.
 */
#include "speech/voice.h"

#include <gtest/gtest.h>

#include "base/gbk_literals.h"
#include "fakes/fake_platform.h"

namespace {

class VoiceTest : public testing::Test {
 protected:
  // Declared before the voice, the fake platform is built first and outlives the release in
  // TearDown.
  fakes::FakePlatform platform;
  Voice voice = {nullptr, 0};
  void TearDown() override { release(voice); }
};

TEST_F(VoiceTest, ConstructBindsAnEngineVoiceOnce) {
  construct(voice);
  ASSERT_NE(voice.binding, nullptr);
  construct(voice);  // already Bound: nothing new
  EXPECT_EQ(platform.synthesizer.created, 1);
  EXPECT_EQ(voice.binding->notificationTarget, nullptr);
}

TEST_F(VoiceTest, WithoutAnEngineStaysEmptyAndSilent) {
  platform.synthesizer.available = false;
  construct(voice);
  EXPECT_EQ(voice.binding, nullptr);
  EXPECT_FALSE(speak(voice, 0, gbk::kReplyOk));
  release(voice);  // nothing to do
  // With no engine, reset still makes one creation attempt, the second journal entry; release logs
  // nothing.
  reset(voice);    // tries once more
  EXPECT_EQ(platform.journal, (fakes::Journal{"create voice", "create voice"}));
}

TEST_F(VoiceTest, SpeaksPlainTextOnlyInModeZero) {
  construct(voice);
  EXPECT_TRUE(speak(voice, 0, gbk::kReplyName));
  // Every other mode, negative included, is refused before reaching the engine, since the journal
  // holds a single speak.
  for (int mode : {-1, 1, 2, 3, 4}) EXPECT_FALSE(speak(voice, mode, gbk::kReplyName)) << mode;
  EXPECT_EQ(platform.journal, (fakes::Journal{"create voice", "speak:我是奇朵"}));
}

TEST_F(VoiceTest, ReportsARefusedRequest) {
  construct(voice);
  // With accept cleared the fake engine refuses, and speak passes that refusal back as false.
  static_cast<fakes::FakeEngineVoice*>(voice.binding->engineVoice)->accept = false;
  EXPECT_FALSE(speak(voice, 0, gbk::kReplyOk));
}

TEST_F(VoiceTest, ResetReplacesTheEngineVoiceAndNeverHoldsTwo) {
  construct(voice);
  reset(voice);
  EXPECT_EQ(platform.journal, (fakes::Journal{"create voice", "destroy voice", "create voice"}));
  // Serial 2 marks the second engine voice the fake made, so reset really replaced the first.
  EXPECT_EQ(static_cast<fakes::FakeEngineVoice*>(voice.binding->engineVoice)->serial(), 2);
  EXPECT_EQ(platform.synthesizer.live, 1);
}

TEST_F(VoiceTest, ReleaseEmptiesTheVoice) {
  construct(voice);
  release(voice);
  EXPECT_EQ(voice.binding, nullptr);
  EXPECT_EQ(platform.synthesizer.live, 0);
  EXPECT_FALSE(speak(voice, 0, gbk::kReplyOk));
}

TEST(ProgramVoiceTest, CreatedAtStartResetWhenTheWindowExistsReleasedAtExit) {
  fakes::FakePlatform platform;
  CreateVoice();
  ASSERT_NE(programVoice(), nullptr);
  EXPECT_EQ(programVoice()->reserved, 0u);
  // This resets the program voice, giving the destroy and create pair in the middle of the
  // journal.
  OnMainWindowCreated();
  ReleaseVoice();
  EXPECT_EQ(programVoice(), nullptr);
  EXPECT_EQ(platform.journal,
            (fakes::Journal{"create voice", "destroy voice", "create voice", "destroy voice"}));
}

}  // namespace
