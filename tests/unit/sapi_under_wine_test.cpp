// The SAPI backends against the SAPI that Wine 8 provides: SpVoice exists but
// its Speak answers E_NOTIMPL; no recognizer class is registered.
#include <gtest/gtest.h>
#include <windows.h>

#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "fakes/fake_speech_reco_window.h"
#include "platform/win32/dictation/dictation_engine.h"
#include "platform/win32/speech/synthesizer.h"
#include "speech/voice.h"

namespace {

bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// True when nothing is left of a CoInitialize on this thread: only then may
// it join the multithreaded apartment.
bool comIsUninitialised() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr == S_OK;
}

class NoSink : public RecognitionSink {
 public:
  void onRecognized(TextValue& text) override {
    releaseText(text);
    text = nullptr;
    ++calls;
  }
  int calls = 0;
};

// The real SAPI synthesizer behind the program's Voice.
class WineSapiVoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = platformServices();
    platformServices().synthesizer = &synthesizer_;
  }
  void TearDown() override {
    release(voice);
    platformServices() = saved_;
  }
  Voice voice = {nullptr, 0};

 private:
  PlatformServices saved_;
  SapiSpeechSynthesizer synthesizer_{createSapiObject};
};

TEST_F(WineSapiVoiceTest, UnderWineTheVoiceIsBoundButSpeakIsRefused) {
  if (!runningUnderWine()) GTEST_SKIP() << "asserts what Wine 8's SAPI does";
  construct(voice);  // CoCreateInstance(CLSID_SpVoice) succeeds under Wine
  ASSERT_NE(voice.binding, nullptr);
  // Wine 8's ISpVoice::Speak answers E_NOTIMPL: the request is refused, quietly.
  EXPECT_FALSE(speak(voice, 0, gbk::kReplyName));
  EXPECT_FALSE(speak(voice, 0, nullptr));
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
  synthesizer.destroyEngineVoice(first);
  EXPECT_FALSE(comIsUninitialised());  // the second still holds the apartment
  synthesizer.destroyEngineVoice(second);
  EXPECT_TRUE(comIsUninitialised());
}

TEST(WineSapiDictationTest, RefusesArgumentsOutsideTheTable) {
  NoSink sink;
  fakes::FakeRecognitionWindow window;
  SapiDictationEngine engine(createSapiObject, window);
  const int arguments[][2] = {{2, 0}, {-1, 0}, {0, -1}, {0, 2}, {1, 5}};
  for (const auto& a : arguments) {
    EXPECT_EQ(engine.start(a[0], a[1], sink), nullptr) << a[0] << "," << a[1];
  }
  EXPECT_TRUE(comIsUninitialised());
}

TEST(WineSapiDictationTest, WithoutARecognizerStartFailsAndLeavesNothingBehind) {
  if (!runningUnderWine()) GTEST_SKIP() << "needs Wine, which registers no recognizer";
  NoSink sink;
  fakes::FakeRecognitionWindow window;
  SapiDictationEngine engine(createSapiObject, window);
  for (int engineKind : {0, 1}) {  // shared and in-process: REGDB_E_CLASSNOTREG for both
    for (int attempt = 0; attempt < 2; ++attempt) {  // every click tries again
      EXPECT_EQ(engine.start(0, engineKind, sink), nullptr) << engineKind;
      EXPECT_EQ(window.handler, nullptr);
      EXPECT_TRUE(comIsUninitialised());
    }
  }
  EXPECT_EQ(sink.calls, 0);
}

}  // namespace
