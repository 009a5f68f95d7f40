// What the drivers expect to find of qiduo.exe from outside, written out once
// for all of them: its window classes, its controls' captions and names, the
// notice's caption, the phrase table with its replies and sites, and the
// start-up failure's box. Written here by hand, as the program is described,
// and never taken from the program's own list of texts, so that a wrong text
// in the program shows as a failure.
#pragma once

#include <string>

namespace expected_texts {

// Window classes.
inline constexpr wchar_t kMainWindowClass[] = L"QiduoWindow";
inline constexpr wchar_t kRecognitionControlClass[] = L"QiduoSpeechReco";  // 语音识别1
inline constexpr wchar_t kNoticeClass[] = L"#32770";  // a notice is a system message box

// Captions and names.
inline constexpr wchar_t kOkCaption[] = L"\u786e\u5b9a";                       // 确定
inline constexpr wchar_t kRecognitionCaption[] = L"\u8bed\u97f3\u8bc6\u522b";  // 语音识别
inline constexpr wchar_t kNoticeCaption[] = L"\u4fe1\u606f\uff1a";             // 信息：
// The edit box's accessible name: 输入一句话，然后点击确定
inline constexpr wchar_t kEditName[] =
    L"\u8f93\u5165\u4e00\u53e5\u8bdd\uff0c\u7136\u540e\u70b9\u51fb\u786e\u5b9a";

// The start-up failure's box: caption 错误; text 运行时出错!, an empty line,
// then 错误信息：载入启动窗口失败.
inline constexpr wchar_t kErrorCaption[] = L"\u9519\u8bef";
inline constexpr wchar_t kStartUpFailureText[] =
    L"\u8fd0\u884c\u65f6\u51fa\u9519!\r\n\r\n\u9519\u8bef\u4fe1\u606f\uff1a"
    L"\u8f7d\u5165\u542f\u52a8\u7a97\u53e3\u5931\u8d25\r\n";

// The phrase table: what is typed, what the notice says and which site opens.
struct Phrase {
  const char* name;
  std::wstring typed;
  int clockRow;        // 2, 3 or 4 for the clock replies (driver::clockReplyAt), else 0
  std::wstring reply;  // the constant reply; empty for the clock rows and for no answer
  std::string url;     // empty: no site
};

inline const std::wstring kOk = L"\u597d\u7684";                      // 好的
inline const std::wstring kName = L"\u4f60\u7684\u540d\u5b57\u662f";  // 你的名字是
inline const std::wstring kNameReply = L"\u6211\u662f\u5947\u6735";   // 我是奇朵

// QIDUO_HOME_PAGE_URL: the home page the build gives the program.
inline const Phrase kPhrases[] = {
    {"gender", L"\u4f60\u7684\u6027\u522b\u662f", 0, L"\u4f60\u89c9\u5f97\u5462\uff1f", ""},
    {"hour", L"\u73b0\u5728\u51e0\u70b9\u4e86", 2, L"", ""},
    {"weekday", L"\u73b0\u5728\u5468\u51e0", 3, L"", ""},
    {"exact time", L"\u73b0\u5728\u7684\u51c6\u786e\u65f6\u95f4", 4, L"", ""},
    {"name", kName, 0, kNameReply, ""},
    {"Baidu", L"\u6253\u5f00\u767e\u5ea6", 0, kOk, "http://www.baidu.com"},
    {"Google", L"\u6253\u5f00\u8c37\u6b4c", 0, kOk, "http://www.google.com"},
    {"360", L"\u6253\u5f00360\u641c\u7d22", 0, kOk, "http://www.so.com"},
    {"Bing", L"\u6253\u5f00\u5fc5\u5e94", 0, kOk, "http://www.bing.com"},
    {"home page", L"\u6253\u5f00\u672c\u8f6f\u4ef6\u7f51\u5740", 0, kOk, QIDUO_HOME_PAGE_URL},
};

}  // namespace expected_texts
