// What the programs that drive qiduo.exe from outside share: waiting, finding
// a process's windows, Wine's paths and ASCII output (Wine's console uses the
// ANSI code page). The in-process window system tests find their windows with
// it too.
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace driver {

// Non-ASCII characters as \uXXXX.
inline std::string ascii(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out;
}

// Polls until the condition holds; false when the time runs out first.
inline bool waitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(20);
  }
}

// Under Wine a Unix path is reached through the Z: drive.
template <typename Char>
std::wstring windowsPath(const Char* path) {
  std::wstring wide;
  for (const Char* p = path; *p != 0; ++p) {
    wide += *p == Char('/') ? L'\\' : static_cast<wchar_t>(*p);
  }
  if (path[0] == Char('/')) wide = L"Z:" + wide;
  return wide;
}

inline std::wstring windowClassName(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

// A visible top-level window of the process with that class, or null.
inline HWND visibleWindowOf(DWORD pid, const wchar_t* windowClass) {
  struct Search {
    DWORD pid;
    const wchar_t* windowClass;
    HWND found;
  } search{pid, windowClass, nullptr};
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->pid && IsWindowVisible(hwnd) && windowClassName(hwnd) == s->windowClass) {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A top-level window of the calling thread with that class, or null.
inline HWND threadWindowOf(const wchar_t* windowClass) {
  struct Search {
    const wchar_t* windowClass;
    HWND found;
  } search{windowClass, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        if (windowClassName(hwnd) != s->windowClass) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The first child of that class (any case), with that text unless it is null.
inline HWND childOfClass(HWND parent, const wchar_t* windowClass, const wchar_t* text = nullptr) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiW(windowClassName(child).c_str(), windowClass) != 0) continue;
    wchar_t buffer[256] = {};
    GetWindowTextW(child, buffer, 256);
    if (text == nullptr || std::wstring(buffer) == text) return child;
  }
  return nullptr;
}

// The text a window was created with or last given in this process; for
// another process's control use controlText.
inline std::wstring windowText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  GetWindowTextW(hwnd, buffer, 1024);
  return buffer;
}

// WM_GETTEXT, which reaches another process's control; GetWindowTextW would
// only give the text the control was created with.
inline std::wstring controlText(HWND hwnd) {
  wchar_t buffer[1024] = {};
  SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

// How many top-level windows of the process are visible.
inline int visibleWindowCount(DWORD pid) {
  std::pair<DWORD, int> search{pid, 0};
  EnumWindows(
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<std::pair<DWORD, int>*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == s->first && IsWindowVisible(hwnd)) ++s->second;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

// The reply of clock row 2, 3 or 4 of the phrase table at local time `t`.
inline std::wstring clockReplyAt(int row, const SYSTEMTIME& t) {
  const std::wstring now = L"\u73b0\u5728";  // 现在
  switch (row) {
    case 2:
      return now + std::to_wstring(t.wHour) + L"\u70b9";  // 点
    case 3:
      return now + L"\u5468" + std::to_wstring(t.wDayOfWeek + 1);  // 周, Sunday is 1
    default: {
      // 现在是Y年M月D日, then the time down to its last non-zero part.
      std::wstring text = now + L"\u662f" + std::to_wstring(t.wYear) + L"\u5e74" +
                          std::to_wstring(t.wMonth) + L"\u6708" + std::to_wstring(t.wDay) +
                          L"\u65e5";
      const int parts[] = {t.wHour, t.wMinute, t.wSecond};
      const wchar_t* units[] = {L"\u65f6", L"\u5206", L"\u79d2"};
      int last = -1;
      for (int i = 0; i < 3; ++i) {
        if (parts[i] != 0) last = i;
      }
      for (int i = 0; i <= last; ++i) text += std::to_wstring(parts[i]) + units[i];
      return text;
    }
  }
}

// Every local time, second by second, from `from` to `to`.
inline std::vector<SYSTEMTIME> secondsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) {
  std::vector<SYSTEMTIME> times;
  FILETIME start{};
  FILETIME end{};
  SystemTimeToFileTime(&from, &start);
  SystemTimeToFileTime(&to, &end);
  ULARGE_INTEGER at{{start.dwLowDateTime, start.dwHighDateTime}};
  const ULARGE_INTEGER stop{{end.dwLowDateTime, end.dwHighDateTime}};
  at.QuadPart -= at.QuadPart % 10000000;
  for (; at.QuadPart <= stop.QuadPart && times.size() < 600; at.QuadPart += 10000000) {
    FILETIME file{at.LowPart, at.HighPart};
    SYSTEMTIME time{};
    FileTimeToSystemTime(&file, &time);
    times.push_back(time);
  }
  return times;
}

}  // namespace driver

namespace driver {

// Has the shell hand every http URL to cmd.exe, which appends it exactly as
// it was given to `logPath`, one line each (CRLF). Wine's own handler,
// winebrowser, adds a slash after a bare host, so a URL's own trailing slash
// could not be told from it.
inline bool captureBrowserLaunches(const std::wstring& logPath) {
  const std::wstring command = L"C:\\windows\\system32\\cmd.exe /c echo %1>>\"" + logPath + L"\"";
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", 0, nullptr, 0,
                      KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LSTATUS status =
      RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                     static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  // A DDE conversation would take precedence over the command.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, L"http\\shell\\open\\ddeexec");
  return status == ERROR_SUCCESS;
}

}  // namespace driver
