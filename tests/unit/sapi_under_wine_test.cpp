// The SAPI backends against the SAPI that Wine 8 provides: SpVoice exists but
// its Speak answers E_NOTIMPL; no recognizer class is registered.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "fakes/com_apartment.h"
#include "fakes/fake_speech_reco_window.h"
#include "fakes/recording_sink.h"
#include "platform/win32/dictation/dictation_engine.h"
#include "platform/win32/speech/synthesizer.h"
#include "speech/voice.h"

namespace {

using fakes::comIsUninitialised;

// Wine's ntdll exports wine_get_version and native Windows' ntdll does not, so this lookup tells
// the two apart; a missing ntdll also counts as not Wine.
bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The real SAPI synthesizer behind the program's Voice.
class WineSapiVoiceTest : public testing::Test {
 protected:
  // The whole services record is saved before its synthesizer is pointed at the SAPI one, so
  // TearDown can put back exactly what later tests expect.
  void SetUp() override {
    saved_ = platformServices();
    platformServices().synthesizer = &synthesizer_;
  }
  void TearDown() override {
    // The voice is released while the SAPI synthesizer is still installed, and only then are the
    // saved services restored.
    release(voice);
    platformServices() = saved_;
  }
  Voice voice = {nullptr, 0};

 private:
  PlatformServices saved_;
  // The synthesizer lives as long as the fixture, so the pointer placed in the services in SetUp
  // stays valid until TearDown replaces it.
  SapiSpeechSynthesizer synthesizer_{createSapiObject};
};

TEST_F(WineSapiVoiceTest, UnderWineTheVoiceIsBoundButSpeakIsRefused) {
  if (!runningUnderWine()) GTEST_SKIP() << "asserts what Wine 8's SAPI does";
  construct(voice);  // CoCreateInstance(CLSID_SpVoice) succeeds under Wine
  ASSERT_NE(voice.binding, nullptr);
  // Wine 8's ISpVoice::Speak answers E_NOTIMPL: the request is refused, quietly.
  EXPECT_FALSE(speak(voice, 0, gbk::kReplyName));
  EXPECT_FALSE(speak(voice, 0, nullptr));
  // After reset the voice is bound again, because creating SpVoice keeps succeeding under Wine;
  // only release empties it and lets COM uninitialise.
  reset(voice);
  EXPECT_NE(voice.binding, nullptr);
  release(voice);
  EXPECT_EQ(voice.binding, nullptr);
  EXPECT_TRUE(comIsUninitialised());
}

TEST(WineSapiSynthesizerTest, EveryEngineVoiceUndoesItsOwnComInitialisation) {
  if (!runningUnderWine()) GTEST_SKIP() << "expects SpVoice to be creatable, as under Wine";
  SapiSpeechSynthesizer synthesizer(createSapiObject);
  EngineVoice* first = synthesizer.createEngineVoice();
  EngineVoice* second = synthesizer.createEngineVoice();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Destroying the voices in creation order shows that each engine voice holds its own COM
  // initialisation: the second keeps the apartment alive after the first is gone.
  synthesizer.destroyEngineVoice(first);
  EXPECT_FALSE(comIsUninitialised());  // the second still holds the apartment
  synthesizer.destroyEngineVoice(second);
  EXPECT_TRUE(comIsUninitialised());
}

// There is no Wine skip here: the arguments are refused before any COM call, which the final check
// confirms on any host.
TEST(WineSapiDictationTest, RefusesArgumentsOutsideTheTable) {
  fakes::RecordingSink sink;
  fakes::FakeRecognitionWindow window;
  SapiDictationEngine engine(createSapiObject, window);
  // Each pair has at least one value outside 0 and 1, on either side of the range.
  const int arguments[][2] = {{2, 0}, {-1, 0}, {0, -1}, {0, 2}, {1, 5}};
  for (const auto& a : arguments) {
    EXPECT_EQ(engine.start(a[0], a[1], sink), nullptr) << a[0] << "," << a[1];
  }
  EXPECT_TRUE(comIsUninitialised());
}

TEST(WineSapiDictationTest, WithoutARecognizerStartFailsAndLeavesNothingBehind) {
  if (!runningUnderWine()) GTEST_SKIP() << "needs Wine, which registers no recognizer";
  fakes::RecordingSink sink;
  fakes::FakeRecognitionWindow window;
  SapiDictationEngine engine(createSapiObject, window);
  for (int engineKind : {0, 1}) {  // shared and in-process: REGDB_E_CLASSNOTREG for both
    for (int attempt = 0; attempt < 2; ++attempt) {  // every click tries again
      // Each failed start leaves no handler on the window and COM uninitialised, so the second
      // attempt starts from the same state as the first.
      EXPECT_EQ(engine.start(0, engineKind, sink), nullptr) << engineKind;
      EXPECT_EQ(window.handler, nullptr);
      EXPECT_TRUE(comIsUninitialised());
    }
  }
  EXPECT_TRUE(sink.heard.empty());
}

}  // namespace
