// One run of qiduo.exe (or another program under test) for the drivers that
// work it from outside: started, watched for its windows and its end, and
// terminated if still running when the run goes out of scope; and
// MainWindow's controls, found in it by class and text.
#pragma once

#include <windows.h>

#include <string>

#include "driver_support.h"
#include "expected_texts.h"

namespace driver {

class Program {
 public:
  // Waits up to `idleMs` for the program to be idle for input; 0 goes on at
  // once, for drivers that only wait for its windows.
  explicit Program(const std::wstring& path, DWORD idleMs = 5000) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process_)) {
      process_ = PROCESS_INFORMATION{};
      return;
    }
    if (idleMs != 0) WaitForInputIdle(process_.hProcess, idleMs);
  }
  ~Program() {
    if (process_.hProcess == nullptr) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_.hProcess != nullptr; }
  DWORD pid() const { return process_.dwProcessId; }
  HANDLE handle() const { return process_.hProcess; }

  HWND waitForWindow(const wchar_t* windowClass, DWORD timeoutMs = 10000) const {
    HWND found = nullptr;
    waitUntil([&] { return (found = visibleWindowOf(pid(), windowClass)) != nullptr; }, timeoutMs);
    return found;
  }
  bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit code once it has ended within the timeout, else nothing.
  bool waitForExit(DWORD timeoutMs, DWORD* exitCode) const {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, exitCode) != 0;
  }

 private:
  PROCESS_INFORMATION process_{};
};

// MainWindow and its controls, found by class and text; null where missing.
struct MainWindow {
  HWND window = nullptr;
  HWND edit = nullptr;
  HWND okButton = nullptr;           // 确定
  HWND recognitionButton = nullptr;  // 语音识别
  HWND recognition = nullptr;        // 语音识别1's hidden window
};

inline MainWindow findMainWindow(const Program& program, DWORD timeoutMs = 10000) {
  MainWindow main;
  main.window = program.waitForWindow(expected_texts::kMainWindowClass, timeoutMs);
  if (main.window == nullptr) return main;
  for (HWND child = GetWindow(main.window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = windowClassName(child);
    const std::wstring text = windowText(child);
    if (lstrcmpiW(kind.c_str(), L"Edit") == 0) main.edit = child;
    if (lstrcmpiW(kind.c_str(), L"Button") == 0 && text == expected_texts::kOkCaption)
      main.okButton = child;
    if (lstrcmpiW(kind.c_str(), L"Button") == 0 && text == expected_texts::kRecognitionCaption)
      main.recognitionButton = child;
    if (kind == expected_texts::kRecognitionControlClass) main.recognition = child;
  }
  return main;
}

}  // namespace driver
