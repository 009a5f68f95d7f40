// Puts qiduo.exe into the states the README shows, for tools/screenshots.sh
// to capture from outside: the window with 你的名字是 typed in, then the notice
// answering it. Each state is announced by a file in STATE_DIR holding the
// screen rectangles to capture ("left top width height" per line); the
// driver goes on once the capturer has created the matching "-done" file.
//
//   qiduo_screenshot_driver.exe QIDUO_EXE STATE_DIR
//
// Exits 0 once the program has ended with 0; every wait is bounded.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver_input.h"
#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"

namespace {

using driver::childOfClass;
using driver::controlText;
using driver::Program;
using driver::typeText;
using driver::waitUntil;
using driver::windowsPath;
using expected_texts::kName;
using expected_texts::kNameReply;
using expected_texts::kNoticeCaption;

// Wine starts the program cold on a fresh prefix: be patient.
constexpr DWORD kPatience = 20000;

// Announces a state with the rectangles to capture and waits for the capture.
bool announce(const std::wstring& stateDir, const wchar_t* state,
              const std::vector<HWND>& windows) {
  Sleep(500);  // let the windows finish painting
  const std::wstring ready = stateDir + L"\\" + state;
  const std::wstring partial = ready + L".part";
  FILE* out = _wfopen(partial.c_str(), L"w");
  if (out == nullptr) return false;
  for (HWND hwnd : windows) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    std::fprintf(out, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  std::fclose(out);
  MoveFileW(partial.c_str(), ready.c_str());
  const std::wstring done = ready + L"-done";
  return waitUntil([&] { return GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; },
                   60000);
}

int fail(const char* what) {
  std::printf("screenshot driver: %s\n", what);
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return fail("usage: qiduo_screenshot_driver QIDUO_EXE STATE_DIR");
  const std::wstring path = windowsPath(argv[1]);
  const std::wstring stateDir = windowsPath(argv[2]);
  const Program program(path, 10000);
  if (!program.started()) return fail("cannot start the program");
  int status = 0;
  const HWND window = program.waitForWindow(expected_texts::kMainWindowClass, kPatience);
  HWND edit = window != nullptr ? childOfClass(window, L"Edit") : nullptr;
  HWND ok =
      window != nullptr ? childOfClass(window, L"Button", expected_texts::kOkCaption) : nullptr;
  if (edit == nullptr || ok == nullptr) {
    status = fail("no window with its edit box and OK button");
  } else {
    SetForegroundWindow(window);
    typeText(kName);
    if (!waitUntil([&] { return controlText(edit) == kName; }, kPatience)) {
      status = fail("the phrase did not arrive in the edit box");
    } else if (!announce(stateDir, L"window", {window})) {
      status = fail("the window was not captured");
    } else {
      // BM_CLICK posted: sent, it would wait for the modal notice to close.
      PostMessageW(ok, BM_CLICK, 0, 0);
      const HWND box = program.waitForWindow(expected_texts::kNoticeClass, kPatience);
      wchar_t caption[32] = {};
      if (box != nullptr) GetWindowTextW(box, caption, 32);
      if (box == nullptr || std::wstring(caption) != kNoticeCaption) {
        status = fail("no notice with the caption of a notice");
      } else {
        wchar_t text[64] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 64);
        if (std::wstring(text) != kNameReply) status = fail("the notice does not give the reply");
        if (!announce(stateDir, L"notice", {window, box}))
          status = fail("the notice was not captured");
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        waitUntil([&] { return !IsWindow(box); }, kPatience);
      }
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  DWORD exitCode = 1;
  if (WaitForSingleObject(program.handle(), 15000) != WAIT_OBJECT_0) {
    status = fail("the program did not end");  // and is terminated as `program` goes
  } else if (GetExitCodeProcess(program.handle(), &exitCode) && exitCode != 0) {
    status = fail("the program ended with a non-zero code");
  }
  return status;
}
