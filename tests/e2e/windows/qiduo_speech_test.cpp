// Drives the real qiduo.exe with SAPI served by the stand-in and reads what
// the program asked of SAPI from the stand-in's log: the voice made at
// start-up and after MainWindow exists, every reply spoken after its notice,
// dictation started by 语音识别 with the training window, recognitions that
// change nothing, the release of everything at exit, and every failure of
// SAPI passed over in silence.
//
//   qiduo_speech_test.exe QIDUO_EXE STANDIN_DLL [CASE]
//
// With CASE only the case of that name runs (start-up, phrases, recognition,
// failed-starts, tolerated, voice-failures).
// Registers the stand-in for SAPI's classes in the Wine prefix it runs in:
// run it only in a prefix of its own. URLs the shell is asked to open are
// captured in BROWSER_LOG exactly as given. Logs go to QIDUO_SAPI_LOG_DIR
// (default: the temporary directory). Prints "N passed, N failed"; exits 1
// when anything failed. Output is ASCII.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver_input.h"
#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"
#include "sapi_standin/standin_ids.h"
#include "sapi_standin/standin_protocol.h"

namespace {

using driver::ascii;
using driver::clickOn;
using driver::clockReplyAt;
using driver::controlText;
using driver::findMainWindow;
using driver::focusOf;
using driver::foreground;
using driver::MainWindow;
using driver::pressKey;
using driver::secondsBetween;
using driver::typeText;
using driver::visibleWindowCount;
using driver::visibleWindowOf;
using driver::waitUntil;
using driver::windowsPath;
using driver::windowText;

// ---------------------------------------------------------------- harness

int gPassed = 0;
int gFailed = 0;
std::string gCase;

bool check(bool ok, const std::string& what) {
  if (ok) {
    ++gPassed;
  } else {
    ++gFailed;
    std::printf("FAIL [%s] %s\n", gCase.c_str(), what.c_str());
    std::fflush(stdout);
  }
  return ok;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), bytes,
                      nullptr, nullptr);
  return out;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

// A UTF-8 log line as ASCII for the report.
std::string shown(const std::string& line) { return ascii(wide(line)); }

// As the stand-in writes a handle.
std::string handleText(const void* pointer) {
  if (pointer == nullptr) return "null";
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", reinterpret_cast<unsigned long long>(pointer));
  return text;
}

std::string readFile(const std::wstring& path) {
  std::string content;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got != 0)
    content.append(buffer, got);
  CloseHandle(file);
  return content;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// ---------------------------------------------------------------- the stand-in's log

using Log = std::vector<std::string>;
constexpr std::size_t kNone = std::string::npos;

bool startsWith(const std::string& line, const std::string& prefix) {
  return line.compare(0, prefix.size(), prefix) == 0;
}

std::size_t findLine(const Log& log, const std::string& prefix, std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (startsWith(log[i], prefix)) return i;
  }
  return kNone;
}

// Lines starting with `prefix` from `from` on that also contain `part`.
std::vector<std::size_t> linesWith(const Log& log, const std::string& prefix,
                                   const std::string& part = "", std::size_t from = 0) {
  std::vector<std::size_t> found;
  for (std::size_t i = from; i < log.size(); ++i) {
    if (startsWith(log[i], prefix) && log[i].find(part) != std::string::npos) found.push_back(i);
  }
  return found;
}

// The lines start with the prefixes in this order (others may come between);
// gives the index of the last one, or kNone after reporting the first
// missing one.
std::size_t checkInOrder(const Log& log, std::size_t from, const std::vector<std::string>& prefixes,
                         const std::string& what) {
  std::size_t at = from;
  std::size_t last = kNone;
  for (const std::string& prefix : prefixes) {
    const std::size_t found = findLine(log, prefix, at);
    if (!check(found != kNone, what + ": no \"" + shown(prefix) + "\" after line " +
                                   std::to_string(at) +
                                   (at < log.size() ? " (\"" + shown(log[at]) + "\")" : ""))) {
      return kNone;
    }
    last = found;
    at = found + 1;
  }
  return last;
}

// The name of the object a "create" line made, from the line after it.
std::string createdName(const Log& log, std::size_t createLine) {
  if (createLine == kNone || createLine + 1 >= log.size()) return "?";
  const std::string& next = log[createLine + 1];
  return startsWith(next, "  -> ") ? next.substr(5) : "?";
}

// The object's last reference given back: its "Release -> 0" line.
std::size_t releasedAt(const Log& log, const std::string& name, std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i].find(".Release -> 0 [" + name + "]") != std::string::npos) return i;
  }
  return kNone;
}

// Every log holds no over-release and no call of a method the program was
// not meant to use.
void checkCleanLog(const Log& log) {
  struct Fault {
    const char* mark;
    const char* what;
  };
  const Fault faults[] = {{"OVER-RELEASE", "released too often"},
                          {"(not served)", "a method the program has no business calling"},
                          {"-> E_NOINTERFACE", "asked for a wrong interface"}};
  for (const Fault& fault : faults) {
    std::string first;
    for (const std::string& line : log) {
      if (first.empty() && line.find(fault.mark) != std::string::npos) first = line;
    }
    check(first.empty(), std::string(fault.what) + ": " + shown(first));
  }
}

// ---------------------------------------------------------------- the program

std::wstring gQiduo;
std::wstring gStandIn;
std::wstring gLogDir;
std::wstring gBrowserLog;

// The UI language as the program names its description value: upper-case
// hex without leading zeros.
std::string uiLanguageName() {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(GetUserDefaultUILanguage()));
  return text;
}

bool registerStandIn() {
  for (const standin::ServedClass& served : standin::kServedClasses) {
    wchar_t id[64] = {};
    StringFromGUID2(*served.classId, id, 64);
    const std::wstring path = std::wstring(L"CLSID\\") + id + L"\\InprocServer32";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const std::wstring model = L"Apartment";
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(gStandIn.c_str()),
                   static_cast<DWORD>((gStandIn.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model.c_str()),
                   static_cast<DWORD>((model.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }
  return true;
}

// One run of qiduo.exe with the stand-in: its log is fresh, the calls named
// fail from the start, Speak holds the caller for `speakHoldMs`.
class Session {
 public:
  Session(const std::string& name, const std::string& failures = "", DWORD speakHoldMs = 0) {
    logPath_ = gLogDir + L"\\" + wide(name) + L".log";
    DeleteFileW(logPath_.c_str());
    SetEnvironmentVariableW(QIDUO_SAPI_STANDIN_LOG, logPath_.c_str());
    SetEnvironmentVariableW(QIDUO_SAPI_STANDIN_FAIL,
                            failures.empty() ? nullptr : wide(failures).c_str());
    SetEnvironmentVariableW(QIDUO_SAPI_STANDIN_SPEAK_HOLD,
                            speakHoldMs == 0 ? nullptr : std::to_wstring(speakHoldMs).c_str());
    // Started once the environment above is set: it inherits it.
    program_ = std::make_unique<driver::Program>(gQiduo);
    if (program_->started()) main = findMainWindow(*program_, 15000);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool shown() const {
    return check(
        main.window && main.edit && main.okButton && main.recognitionButton && main.recognition,
        "qiduo.exe shows MainWindow with its controls");
  }
  DWORD pid() const { return program_->pid(); }
  Log log() const { return splitLines(readFile(logPath_)); }

  // Waits for a line starting with `prefix` from line `from` on; its index,
  // or kNone.
  std::size_t waitForLine(const std::string& prefix, std::size_t from = 0,
                          DWORD timeoutMs = 10000) const {
    std::size_t found = kNone;
    waitUntil([&] { return (found = findLine(log(), prefix, from)) != kNone; }, timeoutMs);
    return found;
  }

  // A command to the stand-in inside the program; its answer, or -2 when the
  // stand-in could not be reached.
  LRESULT command(const std::string& text) const {
    HWND control = nullptr;
    for (HWND window = nullptr;
         (window =
              FindWindowExW(HWND_MESSAGE, window, QIDUO_SAPI_STANDIN_WINDOW_CLASS, nullptr));) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == pid()) control = window;
    }
    if (control == nullptr) return -2;
    COPYDATASTRUCT data{};
    data.dwData = QIDUO_SAPI_STANDIN_COMMAND;
    data.cbData = static_cast<DWORD>(text.size());
    data.lpData = const_cast<char*>(text.data());
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 10000, &answer)) {
      return -2;
    }
    return static_cast<LRESULT>(answer);
  }

  HWND visible(const wchar_t* windowClass) const { return visibleWindowOf(pid(), windowClass); }

  // Esc on MainWindow; true when the program then ended with 0.
  bool closeWithEsc() const {
    foreground(main.window);
    pressKey(VK_ESCAPE);
    DWORD code = 1;
    const bool ended = program_->waitForExit(10000, &code);
    return check(ended, "Esc closes the program") &&
           check(code == 0, "exit code " + std::to_string(code) + ", want 0");
  }

  MainWindow main;

 private:
  std::wstring logPath_;
  std::unique_ptr<driver::Program> program_;
};

// After the program ended: everything it was handed went back, and the log
// is clean.
void checkAllReleased(const Session& session) {
  Log log;
  const bool unloaded =
      waitUntil([&] { return findLine(log = session.log(), "stand-in: unloaded") != kNone; }, 5000);
  if (check(unloaded, "the stand-in was let go at exit")) {
    const std::string& line = log[findLine(log, "stand-in: unloaded")];
    check(line == "stand-in: unloaded, live 0:",
          "every reference handed out came back: " + shown(line));
  }
  checkCleanLog(log);
}

// The notice's text, or empty.
std::wstring noticeText(HWND box) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  return text;
}

void dismissWithEnter(HWND box) {
  foreground(box);
  pressKey(VK_RETURN);
}

// Types the phrase into the emptied box and clicks 确定.
bool askWith(const Session& session, const std::wstring& phrase) {
  const MainWindow& main = session.main;
  // Each step is checked before the next key is sent, so that keys lost on
  // the way are told apart from keys that went to another window.
  if (!check(foreground(main.window), "MainWindow at the front with the focus")) return false;
  clickOn(main.edit);
  if (!check(waitUntil([&] { return focusOf(main.window) == main.edit; }),
             "the focus in the edit box after a click on it")) {
    return false;
  }
  SendMessageW(main.edit, EM_SETSEL, 0, -1);
  pressKey(VK_DELETE);
  // (The box's text in a message is read after the wait, not before it.)
  const bool emptied = waitUntil([&] { return controlText(main.edit).empty(); });
  if (!check(emptied, "Delete empties the edit box, which holds \"" +
                          ascii(controlText(main.edit)) + "\"")) {
    return false;
  }
  typeText(phrase);
  const bool typed = waitUntil([&] { return controlText(main.edit) == phrase; });
  if (!check(typed, "typed \"" + ascii(phrase) + "\", box holds \"" +
                        ascii(controlText(main.edit)) + "\"")) {
    return false;
  }
  clickOn(main.okButton);
  return true;
}

// ---------------------------------------------------------------- replies

using expected_texts::kName;
using expected_texts::kNameReply;
using expected_texts::kPhrases;
using expected_texts::Phrase;

std::vector<std::string> newBrowserLines(std::size_t before) {
  std::vector<std::string> lines = splitLines(readFile(gBrowserLog));
  if (lines.size() <= before) return {};
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
}

std::size_t browserLineCount() { return splitLines(readFile(gBrowserLog)).size(); }

std::string speakLine(const std::wstring& text) {
  return "ISpVoice.Speak text=\"" + utf8(text) + "\" flags=0x1 stream=null";
}

// ---------------------------------------------------------------- cases

// The voice is made before MainWindow, set up and given the Chinese voice;
// once MainWindow exists it is replaced by a fresh one; at exit everything
// goes back.
void startUp() {
  gCase = "start-up";
  Session session("start-up");
  if (!session.shown()) return;
  const Log log = session.log();
  const std::string language = uiLanguageName();
  const std::string voicesCategory =
      "ISpObjectTokenCategory.SetId id=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\" "
      "create=0";
  const std::vector<std::string> setUp = {
      "ISpVoice.SetInterest events=0x240000006 queued=0x240000006",
      "ISpVoice.SetNotifyCallbackFunction callback=set wParam=set lParam=0x0",
      "create SpObjectTokenCategory iid=ISpObjectTokenCategory outer=null",
      voicesCategory,
      "ISpObjectTokenCategory.EnumTokens required=\"\" optional=\"\"",
      "IEnumSpObjectTokens.Next count=1 fetched=null",
      "  -> Token:VoiceZira#",
      "ISpObjectToken.GetStringValue name=\"" + language + "\" [Token:VoiceZira#",
      "IEnumSpObjectTokens.Next count=1 fetched=null",
      "  -> Token:VoiceHuihui#",
      "ISpObjectToken.GetStringValue name=\"" + language + "\" [Token:VoiceHuihui#",
      "ISpVoice.SetVoice token=Token:VoiceHuihui#",
  };

  const std::size_t first = findLine(log, "create SpVoice");
  check(first == findLine(log, "create "), "the voice is the first object made");
  if (!check(first != kNone &&
                 startsWith(log[first], "create SpVoice iid=ISpVoice outer=null mainWindow=none"),
             "the voice is made before MainWindow exists: " +
                 (first != kNone ? shown(log[first]) : std::string("no voice")))) {
    return;
  }
  const std::string firstVoice = createdName(log, first);
  const std::size_t firstSetUp = checkInOrder(log, first, setUp, "first voice");
  const std::size_t second = findLine(log, "create SpVoice", first + 1);
  if (!check(second != kNone, "a second voice is made")) return;
  check(startsWith(log[second], "create SpVoice iid=ISpVoice outer=null mainWindow=" +
                                    handleText(session.main.window)),
        "the second voice is made once MainWindow exists: " + shown(log[second]));
  check(firstSetUp != kNone && firstSetUp < second, "the first voice is set up before the second");
  const std::size_t firstGone = releasedAt(log, firstVoice);
  check(firstGone != kNone && firstGone < second,
        "the first voice is released before the second is made (" + firstVoice + ")");
  checkInOrder(log, second, setUp, "second voice");
  check(findLine(log, "create SpVoice", second + 1) == kNone, "no third voice");
  // The first Chinese voice ends the listing: the one after it is never read.
  check(linesWith(log, "  -> Token:VoiceKangkang").empty(), "the voice after Huihui is not taken");
  // Without a value for the UI language the description is the default one.
  if (language != "409") {
    check(!linesWith(log, "ISpObjectToken.GetStringValue name=null [Token:VoiceZira#").empty(),
          "Zira's description falls back to its default value");
  }
  check(findLine(log, "ISpVoice.Speak") == kNone, "nothing is spoken at start-up");
  // What the stand-in still counts: the voice and the token it holds itself.
  check(session.command("live") == 2, "only the voice and its token are referenced, got " +
                                          std::to_string(session.command("live")));
  if (session.closeWithEsc()) checkAllReleased(session);
}

// Each reply is spoken exactly, asynchronously and without purging, only
// once its notice is gone, and before its site is opened. Speak holds the
// program 2.5 s here: a site asked for before it would reach the browser
// log within that time (0.3 to 0.4 s from the request to the log here).
void phrases() {
  constexpr DWORD kSpeakHoldMs = 2500;
  gCase = "phrases";
  Session session("phrases", "", kSpeakHoldMs);
  if (!session.shown()) return;
  for (const Phrase& phrase : kPhrases) {
    gCase = std::string("phrases: ") + phrase.name;
    const std::size_t logBefore = session.log().size();
    const std::size_t browserBefore = browserLineCount();
    if (!askWith(session, phrase.typed)) continue;
    HWND box = nullptr;
    if (!check(waitUntil([&] {
                 return (box = session.visible(expected_texts::kNoticeClass)) != nullptr;
               }),
               "notice shown")) {
      continue;
    }
    const std::wstring shownText = noticeText(box);
    if (phrase.clockRow == 0) {
      check(shownText == phrase.reply, "notice \"" + ascii(shownText) + "\"");
    }
    // Nothing spoken and no site while the notice stays up for 2 s.
    const bool early = waitUntil(
        [&] {
          return findLine(session.log(), "ISpVoice.Speak", logBefore) != kNone ||
                 !newBrowserLines(browserBefore).empty();
        },
        2000);
    check(!early, "nothing spoken and no site while the notice is up");
    check(IsWindow(box) && IsWindowVisible(box), "the notice is still up");
    SYSTEMTIME dismissed{};
    GetLocalTime(&dismissed);
    dismissWithEnter(box);
    const std::size_t spoken = session.waitForLine("ISpVoice.Speak", logBefore);
    SYSTEMTIME heard{};
    GetLocalTime(&heard);
    if (!check(spoken != kNone, "the reply is spoken")) continue;
    const Log log = session.log();
    if (phrase.clockRow == 0) {
      check(startsWith(log[spoken], speakLine(phrase.reply)), "spoken: " + shown(log[spoken]));
    } else {
      bool matches = false;
      for (const SYSTEMTIME& t : secondsBetween(dismissed, heard)) {
        matches = matches || startsWith(log[spoken], speakLine(clockReplyAt(phrase.clockRow, t)));
      }
      check(matches, "spoken with the time at dismissal: " + shown(log[spoken]));
    }
    check(linesWith(log, "ISpVoice.Speak", "", logBefore).size() == 1, "spoken once");
    // While Speak holds the program no site may appear.
    bool siteDuringSpeak = false;
    const bool returned = waitUntil(
        [&] {
          siteDuringSpeak = siteDuringSpeak || !newBrowserLines(browserBefore).empty();
          return findLine(session.log(), "  -> queued after", spoken) != kNone;
        },
        10000);
    check(returned && !siteDuringSpeak, "no site before the reply was handed to the voice");
    if (phrase.url.empty()) {
      check(!waitUntil([&] { return !newBrowserLines(browserBefore).empty(); }, 2000),
            "no site opened");
      continue;
    }
    std::vector<std::string> lines;
    const ULONGLONG asked = GetTickCount64();
    waitUntil([&] { return !(lines = newBrowserLines(browserBefore)).empty(); }, 10000);
    std::printf("note [%s] the site reached the log %llu ms after Speak returned\n", gCase.c_str(),
                GetTickCount64() - asked);
    if (check(lines.size() == 1, "one site opened, got " + std::to_string(lines.size()))) {
      check(lines[0] == phrase.url, "opened \"" + lines[0] + "\", want \"" + phrase.url + "\"");
    }
  }
  gCase = "phrases";
  if (session.closeWithEsc()) checkAllReleased(session);
}

const std::string kRecognizersCategory =
    "ISpObjectTokenCategory.SetId id=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\"
    "Recognizers\" create=0";
const std::string kAudioCategory =
    "ISpObjectTokenCategory.SetId id=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\"
    "AudioInput\" create=1";
const std::string kMicrophone =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\AudioInput\\TokenEnums\\StandIn\\Microphone";

// The stand-in's training windows shown for the program, owned by `owner`.
std::vector<HWND> trainingWindows(DWORD pid) {
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{pid, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->pid && IsWindowVisible(hwnd) &&
            driver::windowClassName(hwnd) == QIDUO_SAPI_STANDIN_TRAINING_CLASS) {
          s->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void closeTrainingWindows(const Session& session) {
  for (HWND window : trainingWindows(session.pid())) PostMessageW(window, WM_CLOSE, 0, 0);
  waitUntil([&] { return trainingWindows(session.pid()).empty(); });
}

// Delivers a recognition (or another event) and waits until the program has
// fetched everything queued. Gives the log index the delivery started at.
std::size_t deliver(const Session& session, const std::string& command) {
  const std::size_t from = session.log().size();
  check(session.command(command) == 1, "\"" + shown(command) + "\" reached a listening context");
  const bool drained = waitUntil(
      [&] { return findLine(session.log(), "  -> none (S_FALSE)", from) != kNone; }, 10000);
  check(drained, "the program fetched the events of \"" + shown(command) + "\"");
  return from;
}

// Nothing the user can see changed for 1.5 s after a delivery: no box, no
// new window, no speech, the text unchanged. (A reply's notice shows within
// 0.3 s of a click here.)
void checkNothingVisibleChanged(const Session& session, std::size_t from, int windowsBefore,
                                const std::wstring& textBefore, const std::string& what) {
  const bool changed = waitUntil(
      [&] {
        return visibleWindowCount(session.pid()) != windowsBefore ||
               controlText(session.main.edit) != textBefore ||
               findLine(session.log(), "ISpVoice.Speak", from) != kNone;
      },
      1500);
  check(!changed, what + ": nothing visible changed and nothing was spoken");
}

// 语音识别 starts dictation on the shared recognizer with the Chinese engine
// and opens training; a second click opens training again only;
// recognitions change nothing; closing stops and releases it all.
void recognition() {
  gCase = "recognition";
  Session session("recognition");
  if (!session.shown()) return;
  const MainWindow& main = session.main;
  const std::size_t clicked = session.log().size();
  foreground(main.window);
  clickOn(main.recognitionButton);
  const std::size_t shownAt = session.waitForLine("ISpRecognizer.DisplayUI", clicked);
  if (!check(shownAt != kNone, "training is asked for")) return;
  Log log = session.log();
  const std::string recognizerName = createdName(log, findLine(log, "create SpSharedRecognizer"));
  checkInOrder(log, clicked,
               {"create SpSharedRecognizer iid=ISpRecognizer outer=null",
                "create SpObjectTokenCategory iid=ISpObjectTokenCategory outer=null",
                kRecognizersCategory,
                "ISpObjectTokenCategory.EnumTokens required=null optional=null",
                "ISpRecognizer.SetRecognizer token=Token:RecoChineseFirst#",
                "ISpRecognizer.SetRecognizer token=Token:RecoChineseLast#",
                "  -> end (S_FALSE)",
                "ISpRecognizer.CreateRecoContext",
                "ISpRecoContext.SetNotifyWindowMessage window=" + handleText(main.recognition) +
                    " message=0x8000 wParam=0x0 lParam=0x0",
                "ISpRecoContext.SetInterest events=0x804240000000 queued=0x804240000000",
                "create SpObjectTokenCategory iid=ISpObjectTokenCategory outer=null",
                kAudioCategory,
                "ISpObjectTokenCategory.GetDefaultTokenId",
                "create SpObjectToken iid=ISpObjectToken outer=null",
                "ISpObjectToken.SetId category=null id=\"" + kMicrophone + "\" create=0",
                "ISpObjectToken.CreateInstance outer=null context=0x7 iid=ISpAudio",
                "ISpRecognizer.SetInput input=Audio#",
                "ISpRecognizer.SetRecoState state=0x1",
                "ISpRecoContext.CreateGrammar id=0x0",
                "ISpRecoGrammar.LoadDictation topic=null options=0x0",
                "ISpRecoGrammar.SetDictationState state=0x1",
                "ISpRecognizer.DisplayUI parent=" + handleText(main.window) +
                    " title=null type=\"UserTraining\" extra=null size=0"},
               "first click");
  check(findLine(log, "create SpInprocRecognizer") == kNone, "no in-process recognizer");
  check(linesWith(log, "ISpRecognizer.SetRecognizer").size() == 2,
        "only the two exact descriptions choose the engine (not the English one, not the decoy)");
  check(linesWith(log, "ISpRecognizer.SetRecognizer", "RecoCaseDecoy").empty(),
        "the decoy differing in letter case is never chosen");
  check(findLine(log, "ISpAudio.Release -> 1") != kNone,
        "the program gives back its reference to the audio input after SetInput");
  std::vector<HWND> training;
  waitUntil([&] { return !(training = trainingWindows(session.pid())).empty(); });
  if (check(training.size() == 1, "one training window shown")) {
    check(GetWindow(training[0], GW_OWNER) == main.window, "training owned by MainWindow");
  }
  check(IsWindowVisible(main.recognition) == 0, "the recognition control stays hidden");
  closeTrainingWindows(session);

  gCase = "recognition: second click";
  const std::size_t again = session.log().size();
  foreground(main.window);
  clickOn(main.recognitionButton);
  const std::size_t shownAgain = session.waitForLine("ISpRecognizer.DisplayUI", again);
  if (check(shownAgain != kNone, "training is asked for again")) {
    log = session.log();
    check(
        startsWith(log[shownAgain], "ISpRecognizer.DisplayUI parent=" + handleText(main.window)) &&
            log[shownAgain].find("[" + recognizerName + "]") != std::string::npos,
        "on the same recognizer: " + shown(log[shownAgain]));
    check(findLine(log, "create ", again) == kNone, "the second click creates nothing");
    check(waitUntil([&] { return trainingWindows(session.pid()).size() == 1; }),
          "training shown again");
  }
  closeTrainingWindows(session);

  gCase = "recognition: while idle";
  const std::wstring text = L"\u4f60\u7684\u540d\u5b57\u662f";  // a phrase, were it typed
  SetWindowTextW(main.edit, L"abc");
  const int windows = visibleWindowCount(session.pid());
  const std::size_t heard = deliver(session, "recognize " + utf8(text));
  log = session.log();
  const std::size_t fetched = checkInOrder(
      log, heard,
      {"ISpRecoContext.GetEvents count=1 fetched=null", "  -> event 38 data=Result#",
       "ISpRecoResult.GetText start=0xffffffff count=0xffffffff replacements=1 attributes=null",
       "ISpRecoResult.Release -> 0", "ISpRecoContext.GetEvents count=1 fetched=null",
       "  -> none (S_FALSE)"},
      "recognition handled");
  (void)fetched;
  checkNothingVisibleChanged(session, heard, windows, L"abc", "recognition while idle");

  gCase = "recognition: other events";
  for (const char* command : {"event 47", "event-result 43"}) {
    const std::size_t from = deliver(session, command);
    log = session.log();
    check(findLine(log, "ISpRecoResult.GetText", from) == kNone,
          std::string(command) + ": no text read");
    if (std::string(command) == "event-result 43") {
      check(findLine(log, "ISpRecoResult.Release -> 0", from) != kNone,
            "the result an other event carries is released");
    }
    checkNothingVisibleChanged(session, from, windows, L"abc", command);
  }

  // A result whose text cannot be read is still given back, and still
  // changes nothing.
  session.command("fail ISpRecoResult.GetText");
  const std::size_t unreadable = deliver(session, "recognize " + utf8(kName));
  session.command("fail");
  log = session.log();
  check(!linesWith(log, "ISpRecoResult.GetText", "-> FAILED", unreadable).empty(),
        "the text of the result could not be read");
  check(findLine(log, "ISpRecoResult.Release -> 0", unreadable) != kNone,
        "the unreadable result is released");
  checkNothingVisibleChanged(session, unreadable, windows, L"abc", "unreadable recognition");

  gCase = "recognition: during a notice";
  if (askWith(session, kName)) {
    HWND box = nullptr;
    if (check(waitUntil(
                  [&] { return (box = session.visible(expected_texts::kNoticeClass)) != nullptr; }),
              "notice shown")) {
      const std::size_t from = deliver(session, "recognize " + utf8(L"\u6253\u5f00\u5fc5\u5e94"));
      log = session.log();
      check(findLine(log, "ISpRecoResult.Release -> 0", from) != kNone,
            "the result is released inside the notice's loop");
      check(IsWindow(box) && noticeText(box) == kNameReply, "the notice is unchanged");
      check(findLine(log, "ISpVoice.Speak", from) == kNone,
            "nothing spoken while the notice is up");
      const std::size_t before = session.log().size();
      dismissWithEnter(box);
      const std::size_t spoken = session.waitForLine("ISpVoice.Speak", before);
      if (check(spoken != kNone, "the reply is spoken after the notice")) {
        check(startsWith(session.log()[spoken], speakLine(kNameReply)), "only the reply is spoken");
      }
      check(!waitUntil([&] { return session.visible(expected_texts::kNoticeClass) != nullptr; },
                       1500),
            "no second notice");
    }
  }

  gCase = "recognition: close";
  const std::size_t closing = session.log().size();
  if (session.closeWithEsc()) {
    log = session.log();
    const std::size_t paused = findLine(log, "ISpRecoContext.Pause reserved=0x0", closing);
    const std::size_t grammar = findLine(log, "ISpRecoGrammar.Release -> 0", closing);
    const std::size_t context = findLine(log, "ISpRecoContext.Release -> 0", closing);
    const std::size_t recognizer = releasedAt(log, recognizerName, closing);
    check(paused != kNone && grammar != kNone && context != kNone && recognizer != kNone &&
              paused < grammar && grammar < context && context < recognizer,
          "closing pauses, then releases grammar, context and recognizer in that order");
    checkAllReleased(session);
  }
}

// A failure of SAPI that ends the start: the click shows nothing, reports
// nothing, leaves nothing referenced, and the next click tries again.
struct FailedStart {
  const char* name;
  std::string failing;  // the prefix of the call that fails
};

void failedStarts() {
  const FailedStart rows[] = {
      {"recognizer not created", "create SpSharedRecognizer"},
      {"recognizers category not made", "create SpObjectTokenCategory"},
      {"recognizers category not opened", kRecognizersCategory},
      {"recognizers not listed", "ISpObjectTokenCategory.EnumTokens"},
      {"no context", "ISpRecognizer.CreateRecoContext"},
      {"no notify window", "ISpRecoContext.SetNotifyWindowMessage"},
      {"no interest", "ISpRecoContext.SetInterest"},
      {"not activated", "ISpRecognizer.SetRecoState"},
      {"no grammar", "ISpRecoContext.CreateGrammar"},
      {"no dictation", "ISpRecoGrammar.LoadDictation"},
      {"dictation not active", "ISpRecoGrammar.SetDictationState"},
  };
  gCase = "failed starts";
  Session session("failed-starts");
  if (!session.shown()) return;
  const MainWindow& main = session.main;
  const LRESULT baseline = session.command("live");
  for (const FailedStart& row : rows) {
    gCase = std::string("failed start: ") + row.name;
    session.command("fail " + row.failing);
    const std::size_t from = session.log().size();
    foreground(main.window);
    clickOn(main.recognitionButton);
    const std::size_t failed = session.waitForLine(row.failing, from);
    if (!check(failed != kNone, "the call is made")) continue;
    Log log = session.log();
    check(log[failed].find("-> FAILED") != std::string::npos, "and fails: " + shown(log[failed]));
    // The click runs to its end at once; training would be asked for within
    // that same click.
    const bool trained = waitUntil(
        [&] { return findLine(session.log(), "ISpRecognizer.DisplayUI", from) != kNone; }, 1500);
    check(!trained, "no training asked for");
    check(visibleWindowCount(session.pid()) == 1, "no window shown");
    check(IsWindowEnabled(main.window) != 0, "MainWindow usable");
    // What was made is given back grammar first, then context, then recognizer.
    log = session.log();
    std::vector<std::size_t> releases;
    for (const char* made : {"  -> Grammar#", "  -> Context#", "  -> SpSharedRecognizer#"}) {
      const std::size_t line = findLine(log, made, from);
      if (line == kNone) continue;
      const std::string name = log[line].substr(5, log[line].find(' ', 5) - 5);
      releases.push_back(releasedAt(log, name, from));
    }
    bool ordered = true;
    for (std::size_t i = 0; i < releases.size(); ++i) {
      ordered = ordered && releases[i] != kNone && (i == 0 || releases[i - 1] < releases[i]);
    }
    check(ordered, "released in the order grammar, context, recognizer");
    check(session.command("live") == baseline,
          "everything made for the start was released: " + std::to_string(session.command("live")) +
              " referenced, want " + std::to_string(baseline));
  }
  gCase = "failed starts: the next click";
  session.command("fail");
  const std::size_t from = session.log().size();
  foreground(main.window);
  clickOn(main.recognitionButton);
  check(session.waitForLine("ISpRecognizer.DisplayUI", from) != kNone,
        "with SAPI whole again the next click starts and asks for training");
  check(waitUntil([&] { return trainingWindows(session.pid()).size() == 1; }), "training shown");
  closeTrainingWindows(session);
  if (session.closeWithEsc()) checkAllReleased(session);
}

// A failure the start goes on from: dictation still starts and training is
// shown (or, for DisplayUI itself, nothing is shown and nothing reported).
struct TolerableFailure {
  const char* name;
  std::string failing;
  std::string expect;  // a line that shows how the start went on
  bool trainingShown;
};

void toleratedFailures() {
  const TolerableFailure rows[] = {
      {"no audio category", kAudioCategory,
       "ISpRecognizer.SetInput input=null allowFormatChanges=1", true},
      {"no default audio", "ISpObjectTokenCategory.GetDefaultTokenId",
       "ISpRecognizer.SetInput input=null allowFormatChanges=1", true},
      {"no audio token", "create SpObjectToken iid",
       "ISpRecognizer.SetInput input=null allowFormatChanges=1", true},
      {"audio token not found", "ISpObjectToken.SetId",
       "ISpRecognizer.SetInput input=null allowFormatChanges=1", true},
      {"no audio object", "ISpObjectToken.CreateInstance",
       "ISpRecognizer.SetInput input=null allowFormatChanges=1", true},
      {"input refused", "ISpRecognizer.SetInput", "ISpRecognizer.SetRecoState state=0x1", true},
      {"no descriptions", "ISpObjectToken.GetStringValue", "ISpRecognizer.CreateRecoContext", true},
      {"engine refused", "ISpRecognizer.SetRecognizer", "ISpRecognizer.CreateRecoContext", true},
      {"listing broken", "IEnumSpObjectTokens.Next", "ISpRecognizer.CreateRecoContext", true},
      {"no training UI", "ISpRecognizer.DisplayUI", "ISpRecoGrammar.SetDictationState", false},
  };
  for (const TolerableFailure& row : rows) {
    gCase = std::string("tolerated: ") + row.name;
    Session session(std::string("tolerated-") + row.name);
    if (!session.shown()) continue;
    const MainWindow& main = session.main;
    session.command("fail " + row.failing);
    for (int click = 1; click <= 2; ++click) {
      const std::size_t from = session.log().size();
      foreground(main.window);
      clickOn(main.recognitionButton);
      const std::size_t shownAt = session.waitForLine("ISpRecognizer.DisplayUI", from);
      if (!check(shownAt != kNone, "click " + std::to_string(click) + " asks for training")) break;
      const Log log = session.log();
      if (click == 1) {
        check(findLine(log, row.expect, from) != kNone, "the start goes on: " + shown(row.expect));
        check(findLine(log, "ISpRecoGrammar.SetDictationState state=0x1", from) != kNone,
              "dictation active");
      } else {
        check(findLine(log, "create ", from) == kNone, "the second click creates nothing");
      }
      if (row.trainingShown) {
        check(waitUntil([&] { return trainingWindows(session.pid()).size() == 1; }),
              "training shown");
        closeTrainingWindows(session);
      } else {
        check(!waitUntil([&] { return visibleWindowCount(session.pid()) != 1; }, 1000),
              "nothing shown");
      }
    }
    if (session.closeWithEsc()) checkAllReleased(session);
  }
}

// A failure of the voice: every reply is still shown, nothing is reported,
// and the program closes normally with everything released.
struct VoiceFailure {
  const char* name;
  std::string failing;
  bool spoken;  // Speak is still called
  bool chosen;  // the Chinese voice is still chosen
};

void voiceFailures() {
  const VoiceFailure rows[] = {
      {"no voice", "create SpVoice", false, false},
      {"no voices category", "create SpObjectTokenCategory", true, false},
      {"voices category not opened",
       "ISpObjectTokenCategory.SetId "
       "id=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\"",
       true, false},
      {"voices not listed", "ISpObjectTokenCategory.EnumTokens", true, false},
      {"no descriptions", "ISpObjectToken.GetStringValue", true, false},
      {"no interest", "ISpVoice.SetInterest", true, true},
      {"no callback", "ISpVoice.SetNotifyCallbackFunction", true, true},
      {"voice refused", "ISpVoice.SetVoice", true, true},
      {"speech refused", "ISpVoice.Speak", true, true},
  };
  for (const VoiceFailure& row : rows) {
    gCase = std::string("voice failure: ") + row.name;
    Session session(std::string("voice-") + row.name, row.failing);
    if (!session.shown()) continue;
    const Log log = session.log();
    check(linesWith(log, "ISpVoice.SetVoice token=Token:VoiceHuihui#", "", 0).empty() != row.chosen,
          row.chosen ? "the Chinese voice is still asked for" : "no voice is chosen");
    for (int ask = 1; ask <= 2; ++ask) {
      const std::size_t from = session.log().size();
      if (!askWith(session, kName)) break;
      HWND box = nullptr;
      if (!check(waitUntil([&] {
                   return (box = session.visible(expected_texts::kNoticeClass)) != nullptr;
                 }),
                 "the reply is shown")) {
        break;
      }
      check(noticeText(box) == kNameReply, "the reply \"" + ascii(noticeText(box)) + "\"");
      dismissWithEnter(box);
      check(waitUntil([&] { return IsWindowEnabled(session.main.window) != 0; }),
            "MainWindow usable again");
      const bool spoke =
          session.waitForLine(speakLine(kNameReply), from, row.spoken ? 10000 : 1500) != kNone;
      check(spoke == row.spoken, row.spoken ? "Speak is asked" : "nothing is spoken");
      check(!waitUntil([&] { return visibleWindowCount(session.pid()) != 1; }, 1000),
            "no message about it");
    }
    check(!linesWith(session.log(), row.failing, "-> FAILED").empty(), "the call failed");
    if (session.closeWithEsc()) checkAllReleased(session);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::printf("usage: qiduo_speech_test QIDUO_EXE STANDIN_DLL\n");
    return 2;
  }
  gQiduo = windowsPath(argv[1]);
  gStandIn = windowsPath(argv[2]);
  if (const wchar_t* dir = _wgetenv(L"QIDUO_SAPI_LOG_DIR"); dir != nullptr && *dir != 0) {
    gLogDir = windowsPath(dir);
    CreateDirectoryW(gLogDir.c_str(), nullptr);
  } else {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    gLogDir = temp;
    if (!gLogDir.empty() && gLogDir.back() == L'\\') gLogDir.pop_back();
  }
  gCase = "set-up";
  if (const wchar_t* log = _wgetenv(L"BROWSER_LOG"); log != nullptr && *log != 0) {
    gBrowserLog = windowsPath(log);
  } else {
    gBrowserLog = gLogDir + L"\\browser.log";
  }
  if (!check(registerStandIn(), "the stand-in is registered") ||
      !check(driver::captureBrowserLaunches(gBrowserLog), "browser launches are captured")) {
    std::printf("%d passed, %d failed\n", gPassed, gFailed);
    return 1;
  }

  struct Case {
    const wchar_t* name;
    void (*run)();
  };
  const Case cases[] = {
      {L"start-up", startUp},
      {L"phrases", phrases},
      {L"recognition", recognition},
      {L"failed-starts", failedStarts},
      {L"tolerated", toleratedFailures},
      {L"voice-failures", voiceFailures},
  };
  for (const Case& one : cases) {
    if (argc < 4 || std::wstring(argv[3]) == one.name) one.run();
  }

  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
