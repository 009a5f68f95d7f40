// GBK (code page 936) literals: every Chinese text of the program, as bytes.
// Each line gives the text in a comment; gbk_literals_test.cpp checks every one
// against its UTF-8 form, and releaseText recognises them through allGbkLiterals().
#pragma once

#include <cstddef>

namespace gbk {

extern const char kRuntimeErrorHeading[12];  // 运行时出错!  (heading of the fatal error box)
extern const char
    kErrorCodeLabel[11];  // 错误代码：  (fatal error box: label before the error code)
extern const char
    kErrorMessageLabel[11];          // 错误信息：  (fatal error box: label before the message)
extern const char kErrorCaption[5];  // 错误  (caption of the fatal error box)
extern const char
    kAllocationFailedPrefix[6];  // 分配   ("分配 %d 字节内存失败!", the part before the number)
extern const char kAllocationFailedSuffix[15];  //  字节内存失败!  ("分配 %d 字节内存失败!", the
                                                //  part after the number)
extern const char kWindowDataUnreadable[24];  // 载入窗口模板数据段出错!  (start-up: the window
                                              // descriptions cannot be read)
extern const char
    kStartWindowFailed[17];  // 载入启动窗口失败  (start-up: the main window cannot be built)
extern const char kNoticeCaption[7];  // 信息：  (caption of every notice (full-width colon A3 BA))
extern const char kOkButtonText[5];           // 确定  (text of 按钮1)
extern const char kRecognitionButtonText[9];  // 语音识别  (text of 按钮2)
extern const char
    kEditBoxAccessibleName[25];  // 输入一句话，然后点击确定  (编辑框1's name for screen readers)
extern const char kPhraseGender[11];        // 你的性别是  (phrase 1)
extern const char kPhraseHour[11];          // 现在几点了  (phrase 2)
extern const char kPhraseWeekday[9];        // 现在周几  (phrase 3)
extern const char kPhraseExactTime[15];     // 现在的准确时间  (phrase 4)
extern const char kPhraseName[11];          // 你的名字是  (phrase 5)
extern const char kPhraseOpenBaidu[9];      // 打开百度  (phrase 6)
extern const char kPhraseOpenGoogle[9];     // 打开谷歌  (phrase 7)
extern const char kPhraseOpen360[12];       // 打开360搜索  (phrase 8, ASCII digits)
extern const char kPhraseOpenBing[9];       // 打开必应  (phrase 9)
extern const char kPhraseOpenHomePage[15];  // 打开本软件网址  (phrase 10)
extern const char kReplyGender[11];         // 你觉得呢？  (reply 1, full-width question mark)
extern const char kReplyName[9];            // 我是奇朵  (reply 5)
extern const char kReplyOk[5];              // 好的  (reply of the navigation phrases)
extern const char kNow[5];                  // 现在  (hour reply: before the hour)
extern const char kHourSuffix[3];           // 点  (hour reply: after the hour)
extern const char kNowWeekday[7];           // 现在周  (weekday reply: before the day number)
extern const char kNowIs[7];                // 现在是  (date-time reply: before the date)
extern const char kYear[3];                 // 年  (date: after the year)
extern const char kMonth[3];                // 月  (date: after the month)
extern const char kDay[3];                  // 日  (date: after the day)
extern const char kHour[3];                 // 时  (time: after the hour)
extern const char kMinute[3];               // 分  (time: after the minute)
extern const char kSecond[3];               // 秒  (time: after the second)
extern const char kChineseWord[5];          // 中文  (searched for in voice descriptions)
extern const char kMandarinDigits[21];  // 零一二三四五六七八九  (spoken numbers: the digits 0 to 9,
                                        // two bytes each)
extern const char kMandarinTen[3];             // 十  (spoken numbers: ten)
extern const char kMandarinHundred[3];         // 百  (spoken numbers: hundred)
extern const char kMandarinThousand[3];        // 千  (spoken numbers: thousand)
extern const char kMandarinTenThousand[3];     // 万  (spoken numbers: ten thousand)
extern const char kMandarinHundredMillion[3];  // 亿  (spoken numbers: hundred million)
extern const char kMandarinTwoOf[3];  // 两  (spoken numbers: two before 点, 千, 万 and 亿)
extern const char kProgramName[5];    // 奇朵  (spoken readings: the program's own name)

struct Literal {
  const char* bytes;
  const char* name;
};

// Every literal above, in the order of this file.
const Literal* allGbkLiterals(std::size_t* count);

}  // namespace gbk
