// The SAPI dictation engine call by call, against fake SAPI objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "fakes/com_apartment.h"
#include "fakes/fake_sapi_world.h"
#include "fakes/fake_speech_reco_window.h"
#include "fakes/recording_sink.h"
#include "platform/win32/dictation/dictation_engine.h"

namespace {

using fakes::comIsUninitialised;
using fakes::RecordingSink;
using fakes::SapiWorld;
using Journal = std::vector<std::string>;

// The full call sequence of a successful start with language 0 and engineKind 0. It creates the
// shared recognizer and sets token #1, the one whose description matches exactly. It then creates
// a context that notifies a window and sets audio input from the default audio token. Finally it
// turns recognition on and loads and activates a dictation grammar. The audio object is released
// as soon as recognition is on.
const Journal kStartCalls = {
    "create shared recognizer",
    "create category",
    "category SetId Recognizers 0",
    "EnumTokens null null",
    "SetRecognizer #1",
    "CreateRecoContext",
    "SetNotifyWindowMessage window 0x0000000000008000 0 0",
    "SetInterest 0x0000804240000000 0x0000804240000000",
    "create category",
    "category SetId AudioInput 1",
    "GetDefaultTokenId",
    "create token",
    "token SetId null MMAudioIn 0",
    "token CreateInstance null 7 ISpAudio",
    "SetInput audio 1",
    "SetRecoState 1",
    "release audio",
    "CreateGrammar 0",
    "LoadDictation null 0",
    "SetDictationState 1",
};

class SapiDictationEngineTest : public testing::Test {
 protected:
  // Three recognizer tokens; the second carries the exact description the engine looks for, which
  // is why kStartCalls expects SetRecognizer #1.
  SapiDictationEngineTest()
      : world({L"Microsoft English Recognizer v5.1",
               L"Microsoft Simplified Chinese Recognizer v5.1",
               L"Microsoft Japanese Recognizer v5.1"}) {}

  void SetUp() override {
    // Made current before the engine exists, because createFakeSapiObject works against whichever
    // world is current.
    fakes::currentSapiWorld() = &world;
    world.owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 532, 250, nullptr,
                                  nullptr, nullptr, nullptr);
    // A real child of a real top-level window. The child receives the engine's notifications, and
    // the owner is the window training is shown over.
    world.window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 416, 96, 48, 40, world.owner,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(world.window, nullptr);
    window.window = world.window;
    engine = std::make_unique<SapiDictationEngine>(fakes::createFakeSapiObject, window);
  }
  void TearDown() override {
    // An open session is ended before the windows it notifies are destroyed.
    if (session != nullptr) endSession();
    window.window = nullptr;
    DestroyWindow(world.owner);
    fakes::currentSapiWorld() = nullptr;
  }

  DictationSession* start(int language = 0, int engineKind = 0) {
    // Kept so TearDown can end it; a failed start stores null.
    session = engine->start(language, engineKind, sink);
    return session;
  }

  void endSession() {
    // stop must come before delete. The tests expect stop to release the SAPI objects and delete
    // to end the session's COM initialisation.
    session->stop();
    delete session;
    session = nullptr;
  }

  // The journal from the first entry that starts with `call`.
  Journal from(const std::string& call) const {
    // rfind at position 0 tests for a prefix. When no entry matches, the result is an empty
    // journal.
    const auto it =
        std::find_if(world.journal.begin(), world.journal.end(),
                     [&](const std::string& entry) { return entry.rfind(call, 0) == 0; });
    return Journal(it, world.journal.end());
  }

  SapiWorld world;
  fakes::FakeRecognitionWindow window;
  std::unique_ptr<DictationEngine> engine;
  RecordingSink sink;
  DictationSession* session = nullptr;
};

TEST_F(SapiDictationEngineTest, StartsDictationCallByCall) {
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(world.journal, kStartCalls);
  // A successful start registers a message handler on the recognition window.
  EXPECT_NE(window.handler, nullptr);
  EXPECT_FALSE(comIsUninitialised());  // the session holds its COM initialisation
}

TEST_F(SapiDictationEngineTest, EnglishOnTheInProcessRecognizer) {
  ASSERT_NE(start(1, 1), nullptr);
  // engineKind 1 picks the in-process recognizer, and language 1 leads to exactly one
  // SetRecognizer call, with token #0, the first in the fixture's list.
  EXPECT_EQ(world.journal.front(), "create in-process recognizer");
  EXPECT_EQ(from("SetRecognizer"), from("SetRecognizer #0"));
  EXPECT_EQ(std::count_if(world.journal.begin(), world.journal.end(),
                          [](const std::string& e) { return e.rfind("SetRecognizer", 0) == 0; }),
            1);
}

TEST_F(SapiDictationEngineTest, EachFailureExitReleasesGrammarContextRecognizerInThatOrder) {
  struct Case {
    const char* failing;
    Journal released;
  };
  // The releases after each failing call show what had been acquired by then. Before the context
  // exists only the recognizer is held. The audio object exists only around SetRecoState and is
  // already gone when CreateGrammar fails. The grammar is held only once CreateGrammar succeeds.
  const Case cases[] = {
      {"category SetId Recognizers", {"release recognizer"}},
      {"EnumTokens", {"release recognizer"}},
      {"CreateRecoContext", {"release recognizer"}},
      {"SetNotifyWindowMessage", {"release context", "release recognizer"}},
      {"SetInterest", {"release context", "release recognizer"}},
      {"SetRecoState", {"release audio", "release context", "release recognizer"}},
      {"CreateGrammar", {"release context", "release recognizer"}},
      {"LoadDictation", {"release grammar", "release context", "release recognizer"}},
      {"SetDictationState", {"release grammar", "release context", "release recognizer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    world.journal.clear();
    world.failing = c.failing;
    EXPECT_EQ(start(), nullptr);
    Journal expected = from(c.failing);
    ASSERT_FALSE(expected.empty());
    expected.resize(1);  // nothing is called after the failing call...
    expected.insert(expected.end(), c.released.begin(), c.released.end());  // ...but releases
    EXPECT_EQ(from(c.failing), expected);
    // A failed start leaves no handler on the window and undoes its COM initialisation.
    EXPECT_EQ(window.handler, nullptr);
    EXPECT_TRUE(comIsUninitialised());
  }
}

TEST_F(SapiDictationEngineTest, WithoutARecognizerNothingElseIsTried) {
  world.failing = "create shared recognizer";
  EXPECT_EQ(start(), nullptr);
  // Without a recognizer, start gives up at once and leaves COM uninitialised.
  EXPECT_EQ(world.journal, Journal{"create shared recognizer"});
  EXPECT_TRUE(comIsUninitialised());
}

TEST_F(SapiDictationEngineTest, StartsAnywayWithoutAudioInputOrChosenEngine) {
  struct Case {
    const char* failing;
    const char* input;  // what SetInput is given
  };
  // These failures are tolerated. A failing SetRecognizer leaves the recognizer with its own
  // engine, a failing SetInput is ignored, and a failure anywhere in finding the audio token makes
  // SetInput receive null, yet each start runs on to SetDictationState.
  const Case cases[] = {
      {"SetRecognizer", "SetInput audio 1"},
      {"SetInput", "SetInput audio 1"},
      {"category SetId AudioInput", "SetInput null 1"},
      {"GetDefaultTokenId", "SetInput null 1"},
      {"create token", "SetInput null 1"},
      {"token SetId", "SetInput null 1"},
      {"token CreateInstance", "SetInput null 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    world.journal.clear();
    world.failing = c.failing;
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(from("SetInput").front(), c.input);
    EXPECT_EQ(world.journal.back(), "SetDictationState 1");
    endSession();
  }
}

TEST_F(SapiDictationEngineTest, WithoutTheExactEngineTheRecognizerKeepsItsOwn) {
  // Only a lower-case copy and an unrelated description exist, so no token matches exactly and
  // SetRecognizer is never called, yet the start succeeds.
  SapiWorld other({L"microsoft simplified chinese recognizer v5.1", L"Other engine"});
  fakes::currentSapiWorld() = &other;
  // This world needs the window handle created in SetUp, which only the fixture's world was given.
  other.window = world.window;
  ASSERT_NE(start(), nullptr);
  EXPECT_TRUE(from("SetRecognizer").empty());
  endSession();
  fakes::currentSapiWorld() = &world;
}

TEST_F(SapiDictationEngineTest, OneSessionAtATime) {
  ASSERT_NE(start(), nullptr);
  const Journal before = world.journal;
  RecordingSink otherSink;
  // A second start while a session lives returns null before creating anything, even with a
  // different sink.
  EXPECT_EQ(engine->start(0, 0, otherSink), nullptr);
  EXPECT_EQ(world.journal, before);  // nothing created
}

TEST_F(SapiDictationEngineTest, UserTrainingIsOwnedByTheMainWindow) {
  ASSERT_NE(start(), nullptr);
  EXPECT_TRUE(session->showUserTraining());
  // Training is shown through DisplayUI over the owner window, not the control's child window; a
  // failing DisplayUI makes showUserTraining false.
  EXPECT_EQ(world.journal.back(), "DisplayUI owner null UserTraining null 0");
  world.failing = "DisplayUI";
  EXPECT_FALSE(session->showUserTraining());
}

TEST_F(SapiDictationEngineTest, StopPausesThenReleasesGrammarContextRecognizer) {
  ASSERT_NE(start(), nullptr);
  world.journal.clear();
  session->stop();
  // Stop pauses the context, releases in reverse order of creation and removes the window handler,
  // but COM stays initialised until the session is deleted.
  EXPECT_EQ(world.journal,
            (Journal{"Pause 0", "release grammar", "release context", "release recognizer"}));
  EXPECT_EQ(window.handler, nullptr);
  EXPECT_FALSE(session->showUserTraining());  // nothing left to show it
  delete session;
  session = nullptr;
  EXPECT_TRUE(comIsUninitialised());
  EXPECT_NE(start(), nullptr);  // and it can start again
}

TEST_F(SapiDictationEngineTest, RecognitionsArriveThroughWmApp) {
  ASSERT_NE(start(), nullptr);
  RecognitionMessageHandler* const handler = window.handler;
  ASSERT_NE(handler, nullptr);
  fakes::FakeRecoResult first(std::wstring(L"你好"));
  fakes::FakeRecoResult second(std::wstring(L"打开百度"));
  // Two results are queued before a single WM_APP message. One call drains both, reports the
  // message handled with result 1, and hands the sink each phrase as UTF-8 in queue order.
  world.recognizer.context.queue.postRecognition(first);
  world.recognizer.context.queue.postRecognition(second);

  LRESULT result = 0;
  EXPECT_TRUE(handler->onRecognitionMessage(WM_APP, 0, 0, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"你好", "打开百度"}));
  // Counts back at 1 show each event's reference was dropped after delivery.
  EXPECT_EQ(first.references, 1);
  EXPECT_EQ(second.references, 1);
  // Any other message is left unhandled.
  EXPECT_FALSE(
      handler->onRecognitionMessage(WM_TIMER, 0, 0, &result));  // the default window procedure's
}

}  // namespace
