// The SAPI speech synthesizer call by call, against a fake engine voice.
#include <gtest/gtest.h>

#include <memory>

#include "base/gbk_literals.h"
#include "fakes/com_apartment.h"
#include "fakes/fake_sapi_world.h"
#include "platform/win32/speech/synthesizer.h"

namespace {

using fakes::comIsUninitialised;
using fakes::SapiWorld;
using Journal = std::vector<std::string>;

class SapiSynthesizerTest : public testing::Test {
 protected:
  // Three voice tokens; the second names Chinese in English and the third in Chinese, so token #1
  // is the first match.
  SapiSynthesizerTest()
      : world({L"Microsoft Zira Desktop - English (United States)",
               L"Microsoft Huihui Desktop - Chinese (Simplified)", L"中文女声"}) {}
  // createFakeSapiObject works against whichever world is current, so it is set before any voice
  // is created.
  void SetUp() override { fakes::currentSapiWorld() = &world; }
  void TearDown() override {
    if (voice != nullptr) synthesizer->destroyEngineVoice(voice);
    fakes::currentSapiWorld() = nullptr;
  }

  // Kept so TearDown destroys a voice a test leaves behind.
  EngineVoice* create() {
    voice = synthesizer->createEngineVoice();
    return voice;
  }

  SapiWorld world;
  std::unique_ptr<SpeechSynthesizer> synthesizer =
      std::make_unique<SapiSpeechSynthesizer>(fakes::createFakeSapiObject);
  EngineVoice* voice = nullptr;
};

TEST_F(SapiSynthesizerTest, SetsUpTheEngineVoiceWithTheFirstChineseVoice) {
  ASSERT_NE(create(), nullptr);
  // Interest and the notify callback are set before the voice search, which ends by setting token
  // #1, the first whose description names Chinese.
  EXPECT_EQ(world.journal, (Journal{
                               "create voice",
                               "SetInterest 0x0000000240000006 0x0000000240000006",
                               "SetNotifyCallbackFunction callback binding 0",
                               "create category",
                               "category SetId Voices 0",
                               "EnumTokens empty empty",
                               "SetVoice #1",
                           }));
  EXPECT_FALSE(comIsUninitialised());  // the engine voice holds its COM initialisation
  // Destroying the voice releases it and ends the COM initialisation that came with it.
  synthesizer->destroyEngineVoice(voice);
  voice = nullptr;
  EXPECT_EQ(world.journal.back(), "release voice");
  EXPECT_TRUE(comIsUninitialised());
}

TEST_F(SapiSynthesizerTest, SetUpFailuresLeaveTheVoiceBoundWithTheDefaultVoice) {
  // None of these failures is fatal: a voice is still returned and speaks, keeping the default
  // voice when SetVoice is skipped or fails.
  for (const char* failing : {"SetInterest", "SetNotifyCallbackFunction", "create category",
                              "category SetId", "EnumTokens", "SetVoice"}) {
    SCOPED_TRACE(failing);
    world.journal.clear();
    world.failing = failing;
    ASSERT_NE(create(), nullptr);
    EXPECT_TRUE(voice->speakAsync(gbk::kReplyOk));
    synthesizer->destroyEngineVoice(voice);
    voice = nullptr;
  }
}

TEST_F(SapiSynthesizerTest, WithoutAnEngineNothingIsLeftBehind) {
  world.failing = "create voice";
  EXPECT_EQ(create(), nullptr);
  // When the voice cannot be created, nothing else is called, null is returned and COM is left
  // uninitialised.
  EXPECT_EQ(world.journal, Journal{"create voice"});
  EXPECT_TRUE(comIsUninitialised());
}

TEST_F(SapiSynthesizerTest, SpeaksAsynchronouslyInUtf16WithoutPurging) {
  ASSERT_NE(create(), nullptr);
  world.journal.clear();
  // The GBK replies reach Speak as UTF-16; empty text is passed as an empty string and null as
  // null, and both are accepted.
  EXPECT_TRUE(voice->speakAsync(gbk::kReplyName));
  EXPECT_TRUE(voice->speakAsync(gbk::kReplyGender));
  EXPECT_TRUE(voice->speakAsync(""));
  EXPECT_TRUE(voice->speakAsync(nullptr));
  // SPF_ASYNC (1) alone: each request queued behind the one before.
  EXPECT_EQ(world.journal, (Journal{"Speak \"我是奇朵\" 1 null", "Speak \"你觉得呢？\" 1 null",
                                    "Speak \"\" 1 null", "Speak null 1 null"}));
  // A failing Speak makes speakAsync false.
  world.failing = "Speak";
  EXPECT_FALSE(voice->speakAsync(gbk::kReplyOk));
}

TEST_F(SapiSynthesizerTest, WithoutAChineseVoiceSetVoiceIsNeverCalled) {
  SapiWorld english({L"Microsoft Zira Desktop - English (United States)", L"Microsoft David"});
  fakes::currentSapiWorld() = &english;
  voice = synthesizer->createEngineVoice();
  ASSERT_NE(voice, nullptr);
  // No description names Chinese, so the enumeration is the last call and SetVoice never happens.
  EXPECT_EQ(english.journal.back(), "EnumTokens empty empty");
  synthesizer->destroyEngineVoice(voice);
  voice = nullptr;
  fakes::currentSapiWorld() = &world;
}

}  // namespace
