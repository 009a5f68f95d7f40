/*
 * Drives the speech-recognition control through its free functions and through window events
 * raised on the main window description. Every engine call is recorded in the fake platform's
 * journal, and dictation.live counts sessions opened and not yet deleted. The fixture builds the
 * main window, raises its created event and then clears the journal, so each test starts from an
 * empty record. TearDown destroys the control and expects no session to outlive it. The tests fix
 * the Idle/Active rules and cover starting, stopping, training, button clicks, close requests,
 * lost engines or window systems, destruction, and what a bound recognized handler receives.
 */
#include "speech/recognition_control.h"

#include <gtest/gtest.h>

#include <string>

#include "app/identities.h"
#include "app/main_window.h"
#include "base/text_encoding.h"
#include "fakes/fake_platform.h"

namespace {

// The window and control identities passed to the control functions below.
constexpr std::uint32_t kWindow = identity::kMainWindow;
constexpr std::uint32_t kControl = identity::kRecognitionControl;

// MainWindow built on the fake platform, its control Idle.
class RecognitionControlTest : public testing::Test {
 protected:
  void SetUp() override {
    platform.windows.createWindow(mainWindowDescription());
    raiseEvent(mainWindowDescription(), kWindow, EventKind::kCreated);
    // Cleared after the created event so that set-up calls never appear in a test's expected
    // journal.
    platform.journal.clear();
  }
  void TearDown() override {
    destroyRecognitionControl(kWindow, kControl);
    // A non-zero count here means destroying the control left an engine session open.
    EXPECT_EQ(platform.dictation.live, 0) << "a session outlived its control";
  }
  // Raises on the main window description with its real bindings, unlike kObservedWindow further
  // down.
  Verdict raise(std::uint32_t object, EventKind event) {
    return raiseEvent(mainWindowDescription(), object, event);
  }
  fakes::FakePlatform platform;
};

TEST_F(RecognitionControlTest, ArgumentsAreCheckedBeforeTheEngineIsAsked) {
  struct Case {
    int language;
    int engineKind;
  };
  // The valid values are 0 and 1 for each argument, as the next test shows. Each pair here has at
  // least one value out of range, including negatives and 256, and none of them may reach the
  // engine.
  for (Case c : {Case{2, 0}, Case{-1, 0}, Case{0, -1}, Case{0, 2}, Case{7, 9}, Case{1, 256}}) {
    EXPECT_FALSE(startRecognition(kWindow, kControl, c.language, c.engineKind))
        << c.language << "," << c.engineKind;
  }
  // An empty journal shows the arguments are rejected before any engine call, not after a failed
  // one.
  EXPECT_TRUE(platform.journal.empty());
  EXPECT_EQ(platform.dictation.live, 0);
}

TEST_F(RecognitionControlTest, EachValidPairReachesTheEngineAsGiven) {
  // All four in-range pairs reach the engine unchanged. For example, language 1 with engineKind 0
  // is logged as start:1,0, and each stop both stops and deletes its session.
  for (int language : {0, 1}) {
    for (int engineKind : {0, 1}) {
      platform.journal.clear();
      EXPECT_TRUE(startRecognition(kWindow, kControl, language, engineKind));
      EXPECT_TRUE(stopRecognition(kWindow, kControl));
      const std::string start =
          "start:" + std::to_string(language) + "," + std::to_string(engineKind);
      EXPECT_EQ(platform.journal, (fakes::Journal{start, "stop", "delete session"}));
    }
  }
}

TEST_F(RecognitionControlTest, ASecondStartWhileActiveIsRefusedAndChangesNothing) {
  ASSERT_TRUE(startRecognition(kWindow, kControl, 0, 0));
  fakes::Journal afterFirst = platform.journal;
  // Neither a different pair nor the same pair restarts an Active control. The journal still equal
  // to afterFirst shows no second start reached the engine, and live stays 1.
  EXPECT_FALSE(startRecognition(kWindow, kControl, 1, 1));
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_EQ(platform.journal, afterFirst);
  EXPECT_EQ(platform.dictation.live, 1);
  EXPECT_TRUE(stopRecognition(kWindow, kControl));  // still the first session, still Active
}

TEST_F(RecognitionControlTest, StopIsFalseWhileIdleAndReleasesTheSessionWhileActive) {
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  EXPECT_TRUE(platform.journal.empty());

  ASSERT_TRUE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_TRUE(stopRecognition(kWindow, kControl));
  EXPECT_EQ(platform.journal, (fakes::Journal{"start:0,0", "stop", "delete session"}));
  EXPECT_EQ(platform.dictation.live, 0);
  // Stopping puts the control back to Idle, so a second stop fails and a fresh start succeeds.
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  EXPECT_TRUE(startRecognition(kWindow, kControl, 0, 0));  // Idle again: may start anew
}

TEST_F(RecognitionControlTest, TrainingOnlyWhileActiveAndOnlyWhenTheEngineHasIt) {
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  EXPECT_TRUE(platform.journal.empty());

  // With hasTraining off the engine offers no training, so showUserTraining fails even while
  // Active.
  platform.dictation.hasTraining = false;
  ASSERT_TRUE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  stopRecognition(kWindow, kControl);

  platform.dictation.hasTraining = true;
  ASSERT_TRUE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_TRUE(showUserTraining(kWindow, kControl));
  stopRecognition(kWindow, kControl);
  platform.journal.clear();
  // Once stopped, training is refused without any engine call, even on an engine that has
  // training.
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  EXPECT_TRUE(platform.journal.empty());
}

TEST_F(RecognitionControlTest, ClicksStartChineseOnTheSharedRecognizerThenOpenTraining) {
  raise(identity::kRecognitionButton, EventKind::kClicked);
  raise(identity::kRecognitionButton, EventKind::kClicked);  // Active: refused, training again
  // Each click tries a 0,0 start and then opens training. The second click's start is refused
  // before reaching the engine, yet training is still shown, so one start and two trainings are
  // logged.
  EXPECT_EQ(platform.journal, (fakes::Journal{"start:0,0", "training", "training"}));
  EXPECT_EQ(platform.dictation.live, 1);
}

TEST_F(RecognitionControlTest, AFailedStartLeavesItIdleAndTheNextClickTriesAgain) {
  // With available off the engine refuses to start. Each click logs an attempt, and because the
  // control stays Idle it shows no training.
  platform.dictation.available = false;
  raise(identity::kRecognitionButton, EventKind::kClicked);
  raise(identity::kRecognitionButton, EventKind::kClicked);
  EXPECT_EQ(platform.journal, (fakes::Journal{"start:0,0", "start:0,0"}));  // no training

  platform.dictation.available = true;
  raise(identity::kRecognitionButton, EventKind::kClicked);
  // Once the engine is available again, the third click starts and opens training, so a failure
  // never blocks later attempts.
  EXPECT_EQ(platform.journal, (fakes::Journal{"start:0,0", "start:0,0", "start:0,0", "training"}));
}

TEST_F(RecognitionControlTest, WithNoEngineAtAllEveryOperationIsFalse) {
  // With the dictation service removed, all three calls fail and a click reaches nothing, leaving
  // the journal empty.
  platformServices().dictation = nullptr;
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  raise(identity::kRecognitionButton, EventKind::kClicked);
  EXPECT_TRUE(platform.journal.empty());
}

TEST_F(RecognitionControlTest, CloseRequestStopsDictationAndGivesNoVerdict) {
  EXPECT_EQ(raise(kWindow, EventKind::kCanBeClosed), Verdict::kNone);  // Idle: nothing to stop
  EXPECT_TRUE(platform.journal.empty());

  raise(identity::kRecognitionButton, EventKind::kClicked);
  platform.journal.clear();
  // While Active, the close request stops and deletes the session but still returns kNone. Whether
  // the window may close is left to closeRequestAllowed, which must still report true.
  EXPECT_EQ(raise(kWindow, EventKind::kCanBeClosed), Verdict::kNone);
  EXPECT_EQ(platform.journal, (fakes::Journal{"stop", "delete session"}));
  EXPECT_TRUE(closeRequestAllowed(mainWindowDescription()));
}

TEST_F(RecognitionControlTest, DestroyingTheControlReleasesAnActiveSessionAndEndsTheInstance) {
  raise(identity::kRecognitionButton, EventKind::kClicked);
  platform.journal.clear();
  // The control's destroyed event alone stops and deletes the session the instance held.
  raise(kControl, EventKind::kDestroyed);
  EXPECT_EQ(platform.journal, (fakes::Journal{"stop", "delete session"}));
  EXPECT_EQ(platform.dictation.live, 0);
  // The instance is gone: nothing reaches the engine any more.
  platform.journal.clear();
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));
  raise(identity::kRecognitionButton, EventKind::kClicked);
  EXPECT_TRUE(platform.journal.empty());
}

TEST_F(RecognitionControlTest, TheInstanceLivesWithTheWindowSystemThatHoldsIt) {
  raise(identity::kRecognitionButton, EventKind::kClicked);
  // The click leaves an instance stored under kControl in the fake window system.
  ASSERT_NE(platform.windows.instances.find(kControl), nullptr);
  platform.journal.clear();
  // A window dropped without its destroyed event still stops its dictation.
  platform.windows.instances.clear();
  // Clearing that store is enough to stop and delete the session, so the session's lifetime
  // follows the stored instance.
  EXPECT_EQ(platform.journal, (fakes::Journal{"stop", "delete session"}));
  EXPECT_EQ(platform.dictation.live, 0);
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  // With no window system at all there is nowhere to keep or find one.
  platformServices().windows = nullptr;
  // Even after a created event, a start finds nowhere to keep an instance and opens no session.
  raise(kWindow, EventKind::kCreated);
  EXPECT_FALSE(startRecognition(kWindow, kControl, 0, 0));
  EXPECT_EQ(platform.dictation.live, 0);
}

TEST_F(RecognitionControlTest, OperationsAreFalseOnceTheWindowIsGone) {
  ASSERT_TRUE(startRecognition(kWindow, kControl, 0, 0));
  platform.windows.destroyWindow();
  platform.journal.clear();
  // With the window gone, each operation fails before reaching the engine, although the session
  // opened above is still live.
  EXPECT_FALSE(startRecognition(kWindow, kControl, 1, 0));
  EXPECT_FALSE(showUserTraining(kWindow, kControl));
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
  EXPECT_TRUE(platform.journal.empty());
  // The destroyed event still releases the session (checked in TearDown).
}

TEST_F(RecognitionControlTest, RecognitionInMainWindowChangesNothingAndTheTextIsReleased) {
  raise(identity::kRecognitionButton, EventKind::kClicked);
  platform.journal.clear();
  for (const char* heard : {"go forward ten meters", "\xC4\xE3\xBA\xC3" /* 你好 */, ""}) {
    // recognize feeds a GBK phrase to the session. A null return is what these tests take as the
    // text having been released; with no recognized binding on the main window, nothing else is
    // logged for any phrase, the empty one included.
    EXPECT_EQ(platform.dictation.recognize(heard), nullptr) << heard;
  }
  EXPECT_TRUE(platform.journal.empty());  // no notice, no speech, no reading of 编辑框1
}

// A window that does bind `recognized`, to see what a handler is given.
std::string gSeen;
// gReplace makes the handler swap in its own text, and gStopInHandler makes it stop dictation from
// inside the callback. They are globals because the handler is a plain function named in a
// constant binding table.
bool gReplace = false;
bool gStopInHandler = false;

// Stores the argument converted from GBK to UTF-8, or a marker when it is null, which is how an
// empty recognition arrives. When replacing, it releases the text it was given before storing a
// fresh copy, so the control must release the handler's own text afterwards.
Verdict RecordRecognized(TextValue* argument) {
  gSeen = argument == nullptr ? "<no argument>" : gbkToUtf8(*argument);
  if (gReplace) {
    releaseText(*argument);
    *argument = copyToText("mine", 4);
  }
  if (gStopInHandler) stopRecognition(kWindow, kControl);
  return Verdict::kNone;
}

// A window holding only the recognition control, paired below with a single recognized binding, so
// a recognition on it reaches RecordRecognized.
constexpr ControlDescription kObservedControls[] = {
    {kControl,
     "语音识别1",
     ControlKind::kSpeechRecognition,
     {0, 0, 1, 1},
     nullptr,
     false,
     true,
     false},
};
constexpr EventBinding kObservedBindings[] = {
    {kControl, EventKind::kRecognized, RecordRecognized},
};
// Each array is followed by its element count: 1 for the controls and 1 for the bindings, while
// the remaining array slot is null with count 0.
constexpr WindowDescription kObservedWindow = {
    kWindow,
    "Observed",
    0,
    0,
    100,
    100,
    nullptr,
    false,
    false,
    false,
    kObservedControls,
    1,
    nullptr,
    0,
    kObservedBindings,
    1,
};

TEST_F(RecognitionControlTest, ABoundHandlerSeesTheTextAndWhateverItLeavesIsReleased) {
  // Builds the control from kObservedWindow so that its recognized event reaches RecordRecognized.
  createRecognitionControl(kObservedWindow, kControl);
  struct Case {
    const char* gbk;
    bool replace;
    bool stop;
    const char* seen;  // UTF-8
  };
  const Case cases[] = {
      {"go forward ten meters", false, false, "go forward ten meters"},
      {"\xC4\xE3\xBA\xC3", false, false, "你好"},
      {"", false, false, ""},                         // an empty recognition arrives as null
      {"go somewhere", true, false, "go somewhere"},  // the handler's own text is released too
      {"stop now", false, true, "stop now"},          // a handler may stop dictation
  };
  for (const Case& c : cases) {
    gReplace = c.replace;
    gStopInHandler = c.stop;
    gSeen = "<not raised>";
    // Only the first pass starts a session, with language 1. Later passes find it still live
    // because only the final case stops it, and a start while Active would fail the assertion.
    if (platform.dictation.live == 0) {
      ASSERT_TRUE(startRecognition(kWindow, kControl, 1, 0));
    }
    // Whatever the handler leaves in the argument, the original text or its replacement, recognize
    // must return null.
    EXPECT_EQ(platform.dictation.recognize(c.gbk), nullptr) << c.gbk;
    EXPECT_EQ(gSeen, c.seen);
  }
  EXPECT_EQ(platform.dictation.live, 0);  // the last handler stopped it
  EXPECT_FALSE(stopRecognition(kWindow, kControl));
}

}  // namespace
