// Real input for the programs that drive qiduo.exe: keys and clicks through
// SendInput, as a user's keyboard and mouse deliver them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "driver_support.h"

namespace driver {

inline void sendKey(WORD vk, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

// A key down and up, without waiting for it to arrive.
inline void tapKey(WORD vk) {
  sendKey(vk, true);
  sendKey(vk, false);
}

// A key, with the modifiers held around it.
inline void pressKey(WORD vk, const std::vector<WORD>& modifiers = {}) {
  for (WORD modifier : modifiers) sendKey(modifier, true);
  tapKey(vk);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) sendKey(*it, false);
  Sleep(50);
}

// ASCII through its virtual key (with Shift where needed), anything else as
// a Unicode character, the way an input method delivers it.
inline void typeText(const std::wstring& text) {
  for (wchar_t c : text) {
    const SHORT scan = c < 0x80 ? VkKeyScanW(c) : -1;
    if (scan != -1) {
      const WORD vk = LOBYTE(scan);
      if ((HIBYTE(scan) & 1) != 0) {
        pressKey(vk, {VK_SHIFT});
      } else {
        pressKey(vk);
      }
      continue;
    }
    INPUT inputs[2] = {};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof inputs[0]);
    Sleep(30);
  }
}

// A real mouse click at a point of the screen, without waiting for it to
// arrive.
inline void sendClickAt(LONG x, LONG y) {
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  inputs[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  inputs[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof inputs[0]);
}

// A real mouse click at the middle of a window, without waiting for it to
// arrive.
inline void sendClick(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  sendClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A real mouse click at the middle of a window.
inline void clickOn(HWND hwnd) {
  sendClick(hwnd);
  Sleep(50);
}

// The window of another thread that has the keyboard focus there.
inline HWND focusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// At the front with the keyboard focus inside it, so that keys sent next
// reach it (asked again while it is not: Wine may refuse while the last
// window is still going away). False when it never got there.
inline bool foreground(HWND window, DWORD timeoutMs = 5000) {
  return waitUntil(
      [&] {
        if (GetForegroundWindow() != window) SetForegroundWindow(window);
        const HWND focus = focusOf(window);
        return GetForegroundWindow() == window && focus != nullptr &&
               (focus == window || IsChild(window, focus) != 0);
      },
      timeoutMs);
}

}  // namespace driver
