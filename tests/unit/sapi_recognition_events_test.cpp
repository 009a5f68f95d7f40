/*
 * Checks the helpers that turn SAPI recognition events into GBK text for a sink. recognizedText
 * reads a result's whole phrase, clearSpeechEvent frees an event's payload according to its type,
 * and drainRecognitionEvents fetches events until the queue is empty or the source is gone. Fakes
 * count references, so each test can check that every payload taken off the queue is released. The
 * drain takes a function that yields the event source and consults it before each fetch. That is
 * how a sink that stops dictation ends the loop.
 */
#include <gtest/gtest.h>

#include "base/text_encoding.h"
#include "fakes/fake_sapi.h"
#include "fakes/recording_sink.h"
#include "platform/win32/dictation/recognition_events.h"

namespace {

using fakes::FakeEventQueue;
using fakes::FakeObject;
using fakes::FakeRecoResult;
using fakes::RecordingSink;

TEST(RecognizedTextTest, WholePhraseWithReplacementsAsGbk) {
  FakeRecoResult result(std::wstring(L"打开百度 please"));
  TextValue text = recognizedText(&result);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(gbkToUtf8(text), "打开百度 please");
  EXPECT_EQ(std::string(text).substr(0, 2), "\xB4\xF2");  // 打 in code page 936
  // The caller owns the returned text and releases it with releaseText.
  releaseText(text);
  // The whole phrase is requested, with SP_GETWHOLEPHRASE as both start and count, with
  // replacements applied and without attributes.
  EXPECT_EQ(result.asked.start, SP_GETWHOLEPHRASE);
  EXPECT_EQ(result.asked.count, SP_GETWHOLEPHRASE);
  EXPECT_TRUE(result.asked.replacements);
  EXPECT_FALSE(result.asked.wantsAttributes);
}

// An empty phrase and a result whose text cannot be read both give null, so a sink cannot tell
// them apart.
TEST(RecognizedTextTest, EmptyOrUnreadableTextGivesNull) {
  FakeRecoResult empty(std::wstring(L""));
  EXPECT_EQ(recognizedText(&empty), nullptr);
  FakeRecoResult unreadable(std::nullopt);
  EXPECT_EQ(recognizedText(&unreadable), nullptr);
}

TEST(ClearSpeechEventTest, ReleasesObjectsAndTokensAndZeroesTheEvent) {
  for (SPEVENTLPARAMTYPE type : {SPET_LPARAM_IS_OBJECT, SPET_LPARAM_IS_TOKEN}) {
    FakeObject payload;
    payload.AddRef();  // the event's
    SPEVENT event;
    std::memset(&event, 0, sizeof event);
    event.eEventId = SPEI_RECOGNITION;
    event.elParamType = type;
    event.lParam = reinterpret_cast<LPARAM>(&payload);
    event.wParam = 7;
    // For object and token payloads the event's reference is dropped, taking the count from 2 to
    // 1. The fields that could refer to a payload are reset, so a second clear has nothing left to
    // free.
    clearSpeechEvent(event);
    EXPECT_EQ(payload.references, 1) << type;
    EXPECT_EQ(event.lParam, 0);
    EXPECT_EQ(event.wParam, 0u);
    EXPECT_EQ(event.elParamType, SPET_LPARAM_IS_UNDEFINED);
  }
}

TEST(ClearSpeechEventTest, LeavesAnUndefinedPayloadAlone) {
  FakeObject notOwned;
  SPEVENT event;
  std::memset(&event, 0, sizeof event);
  event.elParamType = SPET_LPARAM_IS_UNDEFINED;
  event.lParam = reinterpret_cast<LPARAM>(&notOwned);
  // An undefined payload is not the event's to release, so the count stays 1, though lParam is
  // still zeroed.
  clearSpeechEvent(event);
  EXPECT_EQ(notOwned.references, 1);
  EXPECT_EQ(event.lParam, 0);
}

class DrainTest : public testing::Test {
 protected:
  void drain() {
    // The source callback yields null once active is cleared, as after a session has stopped.
    drainRecognitionEvents([this]() -> ISpEventSource* { return active ? &queue : nullptr; }, sink);
  }
  FakeEventQueue queue;
  RecordingSink sink;
  bool active = true;
};

TEST_F(DrainTest, EveryRecognitionReachesTheSinkAndEveryPayloadIsFreed) {
  FakeRecoResult first(std::wstring(L"你好"));
  FakeRecoResult unreadable(std::nullopt);
  FakeRecoResult second(std::wstring(L"hello"));
  FakeObject adaptation;
  adaptation.AddRef();
  queue.postRecognition(first);
  queue.post(SPEI_ADAPTATION, SPET_LPARAM_IS_OBJECT, reinterpret_cast<LPARAM>(&adaptation));
  queue.postRecognition(unreadable);
  queue.post(SPEI_SOUND_START, SPET_LPARAM_IS_STRING,
             reinterpret_cast<LPARAM>(fakes::coTaskMemCopy(L"freed with CoTaskMemFree")));
  queue.postRecognition(second);

  drain();

  // The unreadable result reaches the sink as null, recorded as <null>. The adaptation and sound
  // events never reach the sink; they are only freed.
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"你好", "<null>", "hello"}));
  EXPECT_EQ(queue.fetches, 6);  // five events, then S_FALSE
  // Each payload, the adaptation object included, is back to the test's own single reference.
  for (const auto* payload :
       {&first.references, &unreadable.references, &second.references, &adaptation.references}) {
    EXPECT_EQ(*payload, 1);
  }
}

TEST_F(DrainTest, AnEmptyQueueEndsAtOnce) {
  drain();
  // A single fetch answering S_FALSE ends the loop.
  EXPECT_EQ(queue.fetches, 1);
  EXPECT_TRUE(sink.heard.empty());
}

TEST_F(DrainTest, StoppingFromTheSinkEndsTheLoopBeforeTheNextFetch) {
  FakeRecoResult first(std::wstring(L"一"));
  FakeRecoResult second(std::wstring(L"二"));
  queue.postRecognition(first);
  queue.postRecognition(second);
  // The sink clears active while handling the first result. The source check before the next fetch
  // then ends the loop, and the second event stays queued.
  sink.meanwhile = [this] { active = false; };

  drain();

  EXPECT_EQ(sink.heard, (std::vector<std::string>{"一"}));
  EXPECT_EQ(queue.fetches, 1);
  EXPECT_EQ(queue.queued.size(), 1u);
  EXPECT_EQ(first.references, 1);   // the fetched event was freed all the same
  EXPECT_EQ(second.references, 2);  // still queued
  // The leftover event still holds its reference, so the test clears it itself.
  SPEVENT leftOver = queue.queued.front();
  clearSpeechEvent(leftOver);
}

TEST_F(DrainTest, NothingToDoWhileInactive) {
  FakeRecoResult result(std::wstring(L"x"));
  queue.postRecognition(result);
  active = false;
  drain();
  // With no source the loop fetches nothing, and the queued event must be cleared by hand.
  EXPECT_EQ(queue.fetches, 0);
  EXPECT_TRUE(sink.heard.empty());
  SPEVENT leftOver = queue.queued.front();
  clearSpeechEvent(leftOver);
}

}  // namespace
