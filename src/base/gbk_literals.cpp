#include "base/gbk_literals.h"

namespace gbk {

const char kRuntimeErrorHeading[12] = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!";  // 运行时出错!
const char kErrorCodeLabel[11] = "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA";     // 错误代码：
const char kErrorMessageLabel[11] = "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";  // 错误信息：
const char kErrorCaption[5] = "\xB4\xED\xCE\xF3";                                // 错误
const char kAllocationFailedPrefix[6] = "\xB7\xD6\xC5\xE4 ";                     // 分配
const char kAllocationFailedSuffix[15] =
    " \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!";  //  字节内存失败!
const char kWindowDataUnreadable[24] =
    "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6\xB4"
    "\xED!";  // 载入窗口模板数据段出错!
const char kStartWindowFailed[17] =
    "\xD4\xD8\xC8\xEB\xC6\xF4\xB6\xAF\xB4\xB0\xBF\xDA\xCA\xA7\xB0\xDC";  // 载入启动窗口失败
const char kNoticeCaption[7] = "\xD0\xC5\xCF\xA2\xA3\xBA";               // 信息：
const char kOkButtonText[5] = "\xC8\xB7\xB6\xA8";                        // 确定
const char kRecognitionButtonText[9] = "\xD3\xEF\xD2\xF4\xCA\xB6\xB1\xF0";  // 语音识别
const char kEditBoxAccessibleName[25] =
    "\xCA\xE4\xC8\xEB\xD2\xBB\xBE\xE4\xBB\xB0\xA3\xAC\xC8\xBB\xBA\xF3\xB5\xE3\xBB\xF7\xC8\xB7\xB6"
    "\xA8";  // 输入一句话，然后点击确定
const char kPhraseGender[11] = "\xC4\xE3\xB5\xC4\xD0\xD4\xB1\xF0\xCA\xC7";  // 你的性别是
const char kPhraseHour[11] = "\xCF\xD6\xD4\xDA\xBC\xB8\xB5\xE3\xC1\xCB";    // 现在几点了
const char kPhraseWeekday[9] = "\xCF\xD6\xD4\xDA\xD6\xDC\xBC\xB8";          // 现在周几
const char kPhraseExactTime[15] =
    "\xCF\xD6\xD4\xDA\xB5\xC4\xD7\xBC\xC8\xB7\xCA\xB1\xBC\xE4";           // 现在的准确时间
const char kPhraseName[11] = "\xC4\xE3\xB5\xC4\xC3\xFB\xD7\xD6\xCA\xC7";  // 你的名字是
const char kPhraseOpenBaidu[9] = "\xB4\xF2\xBF\xAA\xB0\xD9\xB6\xC8";      // 打开百度
const char kPhraseOpenGoogle[9] = "\xB4\xF2\xBF\xAA\xB9\xC8\xB8\xE8";     // 打开谷歌
const char kPhraseOpen360[12] =
    "\xB4\xF2\xBF\xAA"
    "360\xCB\xD1\xCB\xF7";                                           // 打开360搜索
const char kPhraseOpenBing[9] = "\xB4\xF2\xBF\xAA\xB1\xD8\xD3\xA6";  // 打开必应
const char kPhraseOpenHomePage[15] =
    "\xB4\xF2\xBF\xAA\xB1\xBE\xC8\xED\xBC\xFE\xCD\xF8\xD6\xB7";            // 打开本软件网址
const char kReplyGender[11] = "\xC4\xE3\xBE\xF5\xB5\xC3\xC4\xD8\xA3\xBF";  // 你觉得呢？
const char kReplyName[9] = "\xCE\xD2\xCA\xC7\xC6\xE6\xB6\xE4";             // 我是奇朵
const char kReplyOk[5] = "\xBA\xC3\xB5\xC4";                               // 好的
const char kNow[5] = "\xCF\xD6\xD4\xDA";                                   // 现在
const char kHourSuffix[3] = "\xB5\xE3";                                    // 点
const char kNowWeekday[7] = "\xCF\xD6\xD4\xDA\xD6\xDC";                    // 现在周
const char kNowIs[7] = "\xCF\xD6\xD4\xDA\xCA\xC7";                         // 现在是
const char kYear[3] = "\xC4\xEA";                                          // 年
const char kMonth[3] = "\xD4\xC2";                                         // 月
const char kDay[3] = "\xC8\xD5";                                           // 日
const char kHour[3] = "\xCA\xB1";                                          // 时
const char kMinute[3] = "\xB7\xD6";                                        // 分
const char kSecond[3] = "\xC3\xEB";                                        // 秒
const char kChineseWord[5] = "\xD6\xD0\xCE\xC4";                           // 中文
const char kMandarinDigits[21] =
    "\xC1\xE3\xD2\xBB\xB6\xFE\xC8\xFD\xCB\xC4\xCE\xE5\xC1\xF9\xC6\xDF\xB0\xCB\xBE\xC5";  // 零一二三四五六七八九
const char kMandarinTen[3] = "\xCA\xAE";                                                 // 十
const char kMandarinHundred[3] = "\xB0\xD9";                                             // 百
const char kMandarinThousand[3] = "\xC7\xA7";                                            // 千
const char kMandarinTenThousand[3] = "\xCD\xF2";                                         // 万
const char kMandarinHundredMillion[3] = "\xD2\xDA";                                      // 亿
const char kMandarinTwoOf[3] = "\xC1\xBD";                                               // 两
const char kProgramName[5] = "\xC6\xE6\xB6\xE4";                                         // 奇朵

const Literal* allGbkLiterals(std::size_t* count) {
  static const Literal kAll[] = {
      {kRuntimeErrorHeading, "kRuntimeErrorHeading"},
      {kErrorCodeLabel, "kErrorCodeLabel"},
      {kErrorMessageLabel, "kErrorMessageLabel"},
      {kErrorCaption, "kErrorCaption"},
      {kAllocationFailedPrefix, "kAllocationFailedPrefix"},
      {kAllocationFailedSuffix, "kAllocationFailedSuffix"},
      {kWindowDataUnreadable, "kWindowDataUnreadable"},
      {kStartWindowFailed, "kStartWindowFailed"},
      {kNoticeCaption, "kNoticeCaption"},
      {kOkButtonText, "kOkButtonText"},
      {kRecognitionButtonText, "kRecognitionButtonText"},
      {kEditBoxAccessibleName, "kEditBoxAccessibleName"},
      {kPhraseGender, "kPhraseGender"},
      {kPhraseHour, "kPhraseHour"},
      {kPhraseWeekday, "kPhraseWeekday"},
      {kPhraseExactTime, "kPhraseExactTime"},
      {kPhraseName, "kPhraseName"},
      {kPhraseOpenBaidu, "kPhraseOpenBaidu"},
      {kPhraseOpenGoogle, "kPhraseOpenGoogle"},
      {kPhraseOpen360, "kPhraseOpen360"},
      {kPhraseOpenBing, "kPhraseOpenBing"},
      {kPhraseOpenHomePage, "kPhraseOpenHomePage"},
      {kReplyGender, "kReplyGender"},
      {kReplyName, "kReplyName"},
      {kReplyOk, "kReplyOk"},
      {kNow, "kNow"},
      {kHourSuffix, "kHourSuffix"},
      {kNowWeekday, "kNowWeekday"},
      {kNowIs, "kNowIs"},
      {kYear, "kYear"},
      {kMonth, "kMonth"},
      {kDay, "kDay"},
      {kHour, "kHour"},
      {kMinute, "kMinute"},
      {kSecond, "kSecond"},
      {kChineseWord, "kChineseWord"},
      {kMandarinDigits, "kMandarinDigits"},
      {kMandarinTen, "kMandarinTen"},
      {kMandarinHundred, "kMandarinHundred"},
      {kMandarinThousand, "kMandarinThousand"},
      {kMandarinTenThousand, "kMandarinTenThousand"},
      {kMandarinHundredMillion, "kMandarinHundredMillion"},
      {kMandarinTwoOf, "kMandarinTwoOf"},
      {kProgramName, "kProgramName"},
  };
  *count = sizeof kAll / sizeof kAll[0];
  return kAll;
}

}  // namespace gbk
