// qiduo.exe over long use: one run answers every row of the phrase table over
// and over (notices dismissed with Enter once they have the focus, sites
// opened at the browser recorder), then closes with Esc and must end with 0.
// Its GDI and USER objects after the last answer are what they were once
// every row had been answered, and so are its kernel handles once they
// settle.
//
//   qiduo_soak_test.exe QIDUO_EXE [ANSWERS [SECONDS [HANDLE_AGE [enter|click]]]]
//
// At least ANSWERS answers (default 200), for at least SECONDS (default 0).
// With HANDLE_AGE (hexadecimal), the free slots of the session's handle
// table are aged to that use count once MainWindow is up, so that the
// notices' handles that follow have it (handle_aging.h): 7F80 takes them past
// 7FFF, where a handle's 32 bits read as negative, within 128 answers, as an
// hour of answers does. The notices are dismissed with Enter, or with
// "click" by a click on their button.
// Sites are read from the file named by BROWSER_LOG. Prints its figures and
// "PASS" or "FAIL: ..." in ASCII; exits 0 only on PASS.
//
// Wine 8 answers 0 to GetGuiResources for every process, so the counts are
// also taken where Wine keeps them: GDI objects from the process's GDI
// handle table (the one its PEB points at, as on Windows), USER objects as
// the process's windows.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver_input.h"
#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"
#include "handle_aging.h"

namespace {

using driver::ascii;
using driver::findMainWindow;
using driver::foreground;
using driver::MainWindow;
using driver::Program;
using driver::sendClick;
using driver::tapKey;
using driver::visibleWindowOf;
using driver::waitUntil;
using driver::windowsPath;

// Cold starts under Wine on a loaded machine are slow: be patient.
constexpr DWORD kPatience = 20000;

// A notice is four windows (the box, its icon, text and button); the site
// rows' browser launches make a few more in other processes. 16 aged slots
// leave room for those.
constexpr int kAgedSlots = 16;

enum class Dismissal { kEnter, kClick };

using expected_texts::Phrase;

const std::wstring kNow = L"\u73b0\u5728";  // 现在

// The reply of a row, or for the clock rows how it starts: the time itself
// moves on while the soak runs.
std::wstring replyOf(const Phrase& row) {
  switch (row.clockRow) {
    case 2:
      return kNow;
    case 3:
      return kNow + L"\u5468";  // 周
    case 4:
      return kNow + L"\u662f";  // 是
    default:
      return row.reply;
  }
}

constexpr long kRowCount = sizeof expected_texts::kPhrases / sizeof expected_texts::kPhrases[0];

std::string failure;

// Notices whose handle had bit 31 set (see enterLostBecause).
long highNotices = 0;

bool highHandle(const void* handle) {
  return (reinterpret_cast<ULONG_PTR>(handle) & 0x80000000u) != 0;
}

bool check(bool ok, const std::string& what) {
  if (!ok && failure.empty()) failure = what;
  return ok;
}

std::wstring textOf(HWND hwnd) {
  wchar_t buffer[512] = {};
  SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::size_t browserLines(const std::wstring& log) {
  std::size_t lines = 0;
  HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got != 0) {
    for (DWORD i = 0; i < got; ++i) {
      if (buffer[i] == '\n') ++lines;
    }
  }
  CloseHandle(file);
  return lines;
}

// ------------------------------------------------------------- the counts

// GDI objects in the process's GDI handle table, read through its PEB
// (GdiSharedHandleTable, at 0xF8 in a 64-bit PEB). Each entry is 24 bytes;
// a used one has a type. Windows marks each entry with its owner, Wine keeps
// a table per process and leaves the owner 0.
struct GdiEntry {
  ULONGLONG object;
  USHORT processId;
  USHORT count;
  USHORT unique;
  UCHAR type;
  UCHAR flags;
  ULONGLONG user;
};
static_assert(sizeof(GdiEntry) == 24, "GDI handle table entry");

// `dcs`, `regions` and `bitmaps` count the entries of those types (1, 4 and
// 5 in the table), the ones a window's painting makes.
struct GdiKinds {
  long dcs = 0;
  long regions = 0;
  long bitmaps = 0;
};

long gdiTableObjects(HANDLE process, DWORD pid, GdiKinds* kinds) {
  PROCESS_BASIC_INFORMATION basic{};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &length) !=
      0) {
    return -1;
  }
  ULONGLONG table = 0;
  SIZE_T read = 0;
  const auto* peb = reinterpret_cast<const BYTE*>(basic.PebBaseAddress);
  if (!ReadProcessMemory(process, peb + 0xF8, &table, sizeof table, &read) || table == 0) {
    return -1;
  }
  long used = 0;
  std::vector<GdiEntry> chunk(4096);
  for (ULONGLONG at = table;; at += chunk.size() * sizeof(GdiEntry)) {
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(at), chunk.data(),
                           chunk.size() * sizeof(GdiEntry), &read) ||
        read == 0) {
      break;
    }
    for (std::size_t i = 0; i < read / sizeof(GdiEntry); ++i) {
      const GdiEntry& entry = chunk[i];
      if (entry.type != 0 &&
          (entry.processId == 0 || static_cast<DWORD>(entry.processId) == (pid & 0xFFFFu))) {
        ++used;
        if (entry.type == 1) ++kinds->dcs;
        if (entry.type == 4) ++kinds->regions;
        if (entry.type == 5) ++kinds->bitmaps;
      }
    }
    if (read < chunk.size() * sizeof(GdiEntry) || at - table >= 65536 * sizeof(GdiEntry)) break;
  }
  return used;
}

BOOL CALLBACK countWindow(HWND hwnd, LPARAM counter) {
  ++*reinterpret_cast<long*>(counter);
  EnumChildWindows(hwnd, countWindow, counter);
  return TRUE;
}

// The process's windows, top-level and child, shown or not.
long windowsOf(DWORD pid) {
  struct Search {
    DWORD pid;
    long count;
  } search{pid, 0};
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->pid) {
          ++s->count;
          long children = 0;
          EnumChildWindows(hwnd, countWindow, reinterpret_cast<LPARAM>(&children));
          s->count += children;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.count;
}

struct Counts {
  DWORD gdi = 0;   // GetGuiResources
  DWORD user = 0;  // GetGuiResources
  long gdiTable = 0;
  GdiKinds gdiKinds;  // reported, not compared: gdiTable covers them
  long windows = 0;
  long handles = -1;  // -1: not told (Wine 8 does not count them)

  bool operator==(const Counts& other) const {
    return gdi == other.gdi && user == other.user && gdiTable == other.gdiTable &&
           windows == other.windows && handles == other.handles;
  }
  std::string text() const {
    return "GetGuiResources GDI " + std::to_string(gdi) + " USER " + std::to_string(user) +
           ", GDI table " + std::to_string(gdiTable) + " (DCs " + std::to_string(gdiKinds.dcs) +
           ", regions " + std::to_string(gdiKinds.regions) + ", bitmaps " +
           std::to_string(gdiKinds.bitmaps) + "), windows " + std::to_string(windows) +
           ", kernel handles " + (handles < 0 ? std::string("not told") : std::to_string(handles));
  }
};

Counts countsOf(HANDLE process, DWORD pid) {
  Counts counts;
  counts.gdi = GetGuiResources(process, GR_GDIOBJECTS);
  counts.user = GetGuiResources(process, GR_USEROBJECTS);
  counts.gdiTable = gdiTableObjects(process, pid, &counts.gdiKinds);
  counts.windows = windowsOf(pid);
  DWORD handles = 0;
  // Wine says yes and 0; a running process always holds some.
  if (GetProcessHandleCount(process, &handles) && handles != 0) {
    counts.handles = static_cast<long>(handles);
  }
  return counts;
}

// The counts once three readings 100 ms apart agree (within 10 s).
Counts settledCounts(HANDLE process, DWORD pid) {
  Counts counts = countsOf(process, pid);
  int same = 0;
  waitUntil(
      [&] {
        Sleep(100);
        const Counts now = countsOf(process, pid);
        same = now == counts ? same + 1 : 0;
        counts = now;
        return same >= 2;
      },
      10000);
  return counts;
}

// ------------------------------------------------------------- the soak

bool startsWith(const std::wstring& text, const std::wstring& start) {
  return text.compare(0, start.size(), start) == 0;
}

std::string handleText(const void* handle) {
  char text[24];
  std::snprintf(text, sizeof text, "%p", handle);
  return text;
}

// Why Enter did not reach the notice, when the system can be shown to be at
// fault. A 64-bit HWND is its 32 bits sign-extended; Wine 8's user32 widens
// some handles with zeros instead (GetParent of a child, and the dialog
// manager's own copy of the dialog's handle), so once a notice's handle has
// bit 31 set its dialog manager no longer finds the focused button inside
// the notice and leaves Enter to the button, which ignores it. That happens
// from answer 32,767 of one Wine session on, when the notice's slot of the
// handle table has been taken 0x8000 times.
std::string enterLostBecause(HWND box) {
  const auto value = reinterpret_cast<ULONG_PTR>(box);
  const HWND button = GetDlgItem(box, IDOK);
  if (!highHandle(box) || button == nullptr) return "";
  const HWND parent = GetParent(button);
  if (parent == box || reinterpret_cast<ULONG_PTR>(parent) != (value & 0xFFFFFFFFu)) return "";
  return "; its handle has bit 31 set and this system's GetParent gives its button the parent " +
         handleText(parent) +
         ", the same handle widened with zeros: the system's dialog manager (Wine's user32) "
         "does not see the focused button as inside the notice, so Enter never reaches it. "
         "A fault of the system, not of qiduo";
}

// One answer: the phrase put into the emptied box, 确定 clicked, the notice
// read and dismissed (with Enter, or a click on its button), MainWindow
// taking input again.
bool answer(const MainWindow& main, DWORD pid, const Phrase& row, Dismissal dismissal,
            const std::string& where) {
  SendMessageW(main.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.typed.c_str()));
  if (!check(textOf(main.edit) == row.typed, where + ": the phrase in the box")) return false;
  if (!check(foreground(main.window, kPatience), where + ": MainWindow to the front")) return false;
  sendClick(main.okButton);
  HWND box = nullptr;
  if (!check(
          waitUntil(
              [&] { return (box = visibleWindowOf(pid, expected_texts::kNoticeClass)) != nullptr; },
              kPatience),
          where + ": a notice")) {
    return false;
  }
  if (highHandle(box)) ++highNotices;
  wchar_t text[512] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  const bool replied = row.clockRow != 0 ? startsWith(text, replyOf(row)) : text == replyOf(row);
  if (!check(replied, where + ": the notice reads \"" + ascii(text) + "\"")) return false;
  if (!check(foreground(box, kPatience), where + ": the notice to have the focus")) return false;
  if (dismissal == Dismissal::kClick) {
    const HWND okButton = GetDlgItem(box, IDOK);
    if (!check(okButton != nullptr, where + ": the notice's OK button")) return false;
    sendClick(okButton);
  } else {
    tapKey(VK_RETURN);
  }
  const bool closed = waitUntil([&] { return !IsWindow(box); }, kPatience);
  return check(closed, where + ": notice closed (handle " + handleText(box) + ")" +
                           (dismissal == Dismissal::kEnter ? enterLostBecause(box) : "")) &&
         check(waitUntil([&] { return IsWindowEnabled(main.window) != 0; }, kPatience),
               where + ": MainWindow enabled again");
}

int soak(const std::wstring& exe, long answers, long seconds, unsigned handleAge,
         Dismissal dismissal, ULONGLONG paceMs, const std::wstring& browserLog) {
  // Waited for until it first waits for input: under Wine a click sent
  // before then, right after MainWindow shows, was lost (no notice) in five
  // runs of five after windows.e2e.dpi.96, none with this wait.
  const Program program(exe);
  if (!program.started()) {
    std::printf("FAIL: cannot start %s\n", ascii(exe).c_str());
    return 1;
  }
  const MainWindow main = findMainWindow(program, kPatience);
  check(main.window && main.edit && main.okButton, "MainWindow with its edit box and 确定");
  // The slots MainWindow and its controls hold are not free; the next free
  // ones go to the notices.
  if (failure.empty() && handleAge != 0) {
    check(driver::ageFreeHandleSlots(handleAge, kAgedSlots), "aging the free handle slots");
  }
  const std::size_t sitesBefore = browserLines(browserLog);
  std::size_t sites = 0;
  Counts afterFirstRound;
  const ULONGLONG started = GetTickCount64();
  long done = 0;
  ULONGLONG lastAnswer = 0;
  while (failure.empty() &&
         (done < answers || GetTickCount64() - started < static_cast<ULONGLONG>(seconds) * 1000)) {
    // Paced, answers start at least paceMs apart.
    const ULONGLONG now = GetTickCount64();
    if (done > 0 && now - lastAnswer < paceMs)
      Sleep(static_cast<DWORD>(paceMs - (now - lastAnswer)));
    lastAnswer = GetTickCount64();
    const Phrase& row = expected_texts::kPhrases[done % kRowCount];
    ++done;
    if (!answer(main, program.pid(), row, dismissal, "answer " + std::to_string(done))) break;
    if (!row.url.empty()) ++sites;
    if (done == 1) {
      std::printf("after the first answer: %s\n",
                  countsOf(program.handle(), program.pid()).text().c_str());
    }
    // The baseline is taken once every row has been answered and the
    // counts have settled: read right after the first notice closed, the GDI
    // objects were 104 in one run and 122 in another (under Wine), 122 once
    // settled.
    if (done == kRowCount) afterFirstRound = settledCounts(program.handle(), program.pid());
    if (done % 50 == 0) {
      std::printf("%ld answers in %llu s: %s\n", done, (GetTickCount64() - started) / 1000,
                  countsOf(program.handle(), program.pid()).text().c_str());
      std::fflush(stdout);
    }
  }
  if (failure.empty()) {
    // winebrowser runs a moment after its notice closes.
    check(waitUntil([&] { return browserLines(browserLog) - sitesBefore >= sites; }, 60000),
          std::to_string(sites) + " sites at the browser, got " +
              std::to_string(browserLines(browserLog) - sitesBefore));
    check(browserLines(browserLog) - sitesBefore == sites, "more sites than answers asked for");
    Counts last;
    // The handles of a finished site launch go a moment after it.
    waitUntil([&] { return (last = countsOf(program.handle(), program.pid())) == afterFirstRound; },
              30000);
    std::printf("%ld answers in %llu s\nafter the first ten: %s\nafter the last:      %s\n", done,
                (GetTickCount64() - started) / 1000, afterFirstRound.text().c_str(),
                last.text().c_str());
    check(afterFirstRound.gdiTable > 0, "no GDI object found in the process's handle table");
    // Under Wine 8 a bare MessageBoxW whose windows have such handles leaves
    // a DC, a region and a bitmap behind now and then (docs/reliability.md).
    check(last == afterFirstRound,
          "the counts after the last answer differ from after the first ten" +
              (highNotices == 0 ? std::string()
                                : "; " + std::to_string(highNotices) +
                                      " notices had a handle with bit 31 set, for whose windows "
                                      "Wine 8 leaves DCs, regions and bitmaps behind"));
    check(foreground(main.window, kPatience), "MainWindow to the front for Esc");
    tapKey(VK_ESCAPE);
    DWORD exitCode = 1;
    if (check(WaitForSingleObject(program.handle(), kPatience) == WAIT_OBJECT_0,
              "Esc ends the program")) {
      GetExitCodeProcess(program.handle(), &exitCode);
      check(exitCode == 0, "exit code " + std::to_string(exitCode));
    }
  }
  if (!failure.empty()) {
    std::printf("FAIL: %s\n", failure.c_str());
    return 1;
  }
  std::printf("PASS\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::printf(
        "usage: qiduo_soak_test QIDUO_EXE [ANSWERS [SECONDS [HANDLE_AGE [enter|click]]]]\n");
    return 2;
  }
  const long answers = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 200;
  const long seconds = argc > 3 ? std::wcstol(argv[3], nullptr, 10) : 0;
  const unsigned handleAge =
      argc > 4 ? static_cast<unsigned>(std::wcstoul(argv[4], nullptr, 16)) : 0;
  const Dismissal dismissal =
      argc > 5 && std::wstring(argv[5]) == L"click" ? Dismissal::kClick : Dismissal::kEnter;
  const char* log = std::getenv("BROWSER_LOG");
  if (log == nullptr) {
    std::printf("FAIL: BROWSER_LOG is not set\n");
    return 1;
  }
  // QIDUO_SOAK_PACE_MS: the least time from one answer's start to the next
  // one's (default 0, as fast as the program answers).
  const char* pace = std::getenv("QIDUO_SOAK_PACE_MS");
  const ULONGLONG paceMs = pace != nullptr ? std::strtoull(pace, nullptr, 10) : 0;
  return soak(windowsPath(argv[1]), answers, seconds, handleAge, dismissal, paceMs,
              windowsPath(log));
}
