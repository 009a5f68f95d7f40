#include "conversation/phrase_table.h"

#include "base/gbk_literals.h"
#include "conversation/clock_replies.h"

#ifndef QIDUO_HOME_PAGE_URL
#error "QIDUO_HOME_PAGE_URL comes from the build (CMake cache variable of the same name)"
#endif

namespace {

const PhraseEntry kRows[] = {
    {gbk::kPhraseGender, gbk::kReplyGender, nullptr, nullptr},
    {gbk::kPhraseHour, nullptr, hourReplyText, nullptr},
    {gbk::kPhraseWeekday, nullptr, weekdayReplyText, nullptr},
    {gbk::kPhraseExactTime, nullptr, dateTimeReplyText, nullptr},
    {gbk::kPhraseName, gbk::kReplyName, nullptr, nullptr},
    {gbk::kPhraseOpenBaidu, gbk::kReplyOk, nullptr, "http://www.baidu.com"},
    {gbk::kPhraseOpenGoogle, gbk::kReplyOk, nullptr, "http://www.google.com"},
    {gbk::kPhraseOpen360, gbk::kReplyOk, nullptr, "http://www.so.com"},
    {gbk::kPhraseOpenBing, gbk::kReplyOk, nullptr, "http://www.bing.com"},
    {gbk::kPhraseOpenHomePage, gbk::kReplyOk, nullptr, QIDUO_HOME_PAGE_URL},
};

const PhraseTable kPhraseTable = {{kRows, sizeof kRows / sizeof kRows[0]}};

}  // namespace

const PhraseTable& phraseTable() { return kPhraseTable; }
