// The Win32 window system in-process: what another process cannot read under
// Wine (class brush, icons, fonts), the events it raises, the close sequence,
// control texts in GBK, the recognition control's window and the platform's
// preparation.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/identities.h"
#include "app/main_window.h"
#include "base/gbk_literals.h"
#include "driver_support.h"
#include "platform/win32/recognition_window.h"
#include "platform/win32/window_system.h"

namespace {

std::vector<std::pair<std::uint32_t, EventKind>> gEvents;
Verdict gCloseVerdict = Verdict::kNone;

Verdict recordCreated(TextValue* /*argument*/) {
  gEvents.push_back({identity::kMainWindow, EventKind::kCreated});
  return Verdict::kNone;
}
Verdict recordCanBeClosed(TextValue* /*argument*/) {
  gEvents.push_back({identity::kMainWindow, EventKind::kCanBeClosed});
  return gCloseVerdict;
}
Verdict recordOkClicked(TextValue* /*argument*/) {
  gEvents.push_back({identity::kOkButton, EventKind::kClicked});
  return Verdict::kNone;
}
Verdict recordRecognitionClicked(TextValue* /*argument*/) {
  gEvents.push_back({identity::kRecognitionButton, EventKind::kClicked});
  return Verdict::kNone;
}
Verdict recordEditDestroyed(TextValue* /*argument*/) {
  gEvents.push_back({identity::kEditBox, EventKind::kDestroyed});
  return Verdict::kNone;
}
Verdict recordRecognitionDestroyed(TextValue* /*argument*/) {
  gEvents.push_back({identity::kRecognitionControl, EventKind::kDestroyed});
  return Verdict::kNone;
}

const EventBinding kBindings[] = {
    {identity::kMainWindow, EventKind::kCreated, recordCreated},
    {identity::kMainWindow, EventKind::kCanBeClosed, recordCanBeClosed},
    {identity::kOkButton, EventKind::kClicked, recordOkClicked},
    {identity::kRecognitionButton, EventKind::kClicked, recordRecognitionClicked},
    {identity::kEditBox, EventKind::kDestroyed, recordEditDestroyed},
    {identity::kRecognitionControl, EventKind::kDestroyed, recordRecognitionDestroyed},
};

// MainWindow's layout with handlers that record what they were called for.
WindowDescription recordingMainWindow() {
  WindowDescription window = mainWindowDescription();
  window.bindings = kBindings;
  window.bindingCount = sizeof kBindings / sizeof kBindings[0];
  return window;
}

HWND mainWindowHandle() { return driver::threadWindowOf(L"QiduoWindow"); }
using driver::childOfClass;

class Win32BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvents.clear();
    gCloseVerdict = Verdict::kNone;
    description_ = recordingMainWindow();
    ASSERT_TRUE(windows_.createWindow(description_));
    main_ = mainWindowHandle();
    ASSERT_NE(main_, nullptr);
    edit_ = childOfClass(main_, L"Edit");
    okButton_ = childOfClass(main_, L"Button", L"\u786e\u5b9a");
    ASSERT_NE(edit_, nullptr);
    ASSERT_NE(okButton_, nullptr);
  }
  void TearDown() override {
    if (IsWindow(main_)) {
      gCloseVerdict = Verdict::kNone;
      DestroyWindow(main_);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    windows_.shutDownPlatform();
  }

  WindowDescription description_{};
  Win32RecognitionWindow recognition_;
  Win32WindowSystem windows_{recognition_};
  HWND main_ = nullptr;
  HWND edit_ = nullptr;
  HWND okButton_ = nullptr;
};

TEST_F(Win32BackendTest, WindowClassIconsAndFonts) {
  EXPECT_EQ(GetClassLongPtrW(main_, GCLP_HBRBACKGROUND), COLOR_BTNFACE + 1);
  EXPECT_NE(GetClassLongPtrW(main_, GCLP_HICON), 0);
  EXPECT_NE(GetClassLongPtrW(main_, GCLP_HICONSM), 0);
  EXPECT_NE(SendMessageW(main_, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_NE(SendMessageW(main_, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_FALSE(IsWindowVisible(main_)) << "created hidden; loading shows it";

  const LRESULT guiFont = reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT));
  for (HWND control :
       {edit_, okButton_, childOfClass(main_, L"Button", L"\u8bed\u97f3\u8bc6\u522b")}) {
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), guiFont);
  }
  EXPECT_GE(SendMessageW(edit_, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE)
      << "EM_LIMITTEXT 0 lifts the limit";
}

TEST_F(Win32BackendTest, ButtonClicksRaiseTheirOwnClickedEvent) {
  HWND recognitionButton = childOfClass(main_, L"Button", L"\u8bed\u97f3\u8bc6\u522b");
  ASSERT_NE(recognitionButton, nullptr);
  SendMessageW(okButton_, BM_CLICK, 0, 0);
  SendMessageW(recognitionButton, BM_CLICK, 0, 0);
  SendMessageW(okButton_, BM_CLICK, 0, 0);
  using Event = std::pair<std::uint32_t, EventKind>;
  EXPECT_EQ(gEvents, (std::vector<Event>{{identity::kOkButton, EventKind::kClicked},
                                         {identity::kRecognitionButton, EventKind::kClicked},
                                         {identity::kOkButton, EventKind::kClicked}}));
}

TEST_F(Win32BackendTest, ReadsTheEditBoxAsAFreshGbkCopy) {
  EXPECT_EQ(windows_.readControlText(identity::kMainWindow, identity::kEditBox), nullptr)
      << "an empty box gives null";

  SetWindowTextW(edit_, L"\u73b0\u5728\u51e0\u70b9\u4e86");  // 现在几点了
  TextValue first = windows_.readControlText(identity::kMainWindow, identity::kEditBox);
  TextValue second = windows_.readControlText(identity::kMainWindow, identity::kEditBox);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(compareTexts(first, gbk::kPhraseHour), 0);
  EXPECT_EQ(textLength(first), 10u);
  EXPECT_NE(first, second) << "each read is a fresh copy";
  EXPECT_EQ(compareTexts(first, second), 0);
  releaseText(first);
  releaseText(second);

  // What GBK cannot hold becomes "?", one per character.
  SetWindowTextW(edit_, L"a\u0e01\U0001F600b");
  TextValue mixed = windows_.readControlText(identity::kMainWindow, identity::kEditBox);
  EXPECT_EQ(compareTexts(mixed, "a??b"), 0) << (mixed != nullptr ? mixed : "(null)");
  releaseText(mixed);

  EXPECT_EQ(windows_.readControlText(identity::kMainWindow, 0x12345678), nullptr);
  EXPECT_EQ(windows_.readControlText(0x12345678, identity::kEditBox), nullptr);
}

TEST_F(Win32BackendTest, TheEditLineIsCentredInItsBox) {
  HDC dc = GetDC(edit_);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE w{};
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  SelectObject(dc, old);
  ReleaseDC(edit_, dc);

  RECT client{};
  GetClientRect(edit_, &client);
  EXPECT_EQ(client.bottom, w.cy);
  RECT outer{};
  GetWindowRect(edit_, &outer);
  POINT origin{0, 0};
  ClientToScreen(edit_, &origin);
  const long above = origin.y - outer.top;
  const long below = outer.bottom - (origin.y + client.bottom);
  EXPECT_LE(above - below, 1);
  EXPECT_GE(above - below, -1);
}

TEST_F(Win32BackendTest, ARefusedCloseKeepsTheWindowAndAnAllowedOneEndsTheLoop) {
  gCloseVerdict = Verdict::kRefuse;
  SendMessageW(main_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_TRUE(windows_.windowExists(identity::kMainWindow));

  // The loop must end by itself once the window is gone; the timer only
  // stops a hung test.
  gCloseVerdict = Verdict::kNone;
  gEvents.clear();
  PostMessageW(main_, WM_CLOSE, 0, 0);
  static bool timedOut;
  timedOut = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
    timedOut = true;
    PostQuitMessage(1);
  });
  windows_.runEventLoop();
  KillTimer(nullptr, timer);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_FALSE(windows_.windowExists(identity::kMainWindow));
  using Event = std::pair<std::uint32_t, EventKind>;
  EXPECT_EQ(gEvents, (std::vector<Event>{{identity::kMainWindow, EventKind::kCanBeClosed},
                                         {identity::kRecognitionControl, EventKind::kDestroyed},
                                         {identity::kEditBox, EventKind::kDestroyed}}));
}

TEST_F(Win32BackendTest, EndOfSessionAsksTheHandlerAndDoesNotObject) {
  EXPECT_EQ(SendMessageW(main_, WM_QUERYENDSESSION, 0, 0), TRUE);
  EXPECT_TRUE(IsWindow(main_)) << "the question alone closes nothing";
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].second, EventKind::kCanBeClosed);
}

TEST_F(Win32BackendTest, RecognitionControlWindowPassesMessagesToItsHandler) {
  HWND reco = recognition_.handle();
  ASSERT_NE(reco, nullptr);
  EXPECT_EQ(GetParent(reco), main_);
  EXPECT_FALSE(IsWindowVisible(reco));
  EXPECT_TRUE(IsWindowEnabled(reco));
  EXPECT_EQ(GetWindowLongPtrW(reco, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetClassLongPtrW(reco, GCLP_HBRBACKGROUND), 0);
  EXPECT_EQ(GetClassLongPtrW(reco, GCLP_HCURSOR),
            reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)));

  struct AppMessages : RecognitionMessageHandler {
    bool onRecognitionMessage(UINT message, WPARAM, LPARAM, LRESULT* result) override {
      if (message != WM_APP) return false;
      seen.push_back(message);
      *result = 42;
      return true;
    }
    std::vector<UINT> seen;
  } handler;
  recognition_.setMessageHandler(&handler);
  EXPECT_EQ(SendMessageW(reco, WM_APP, 0, 0), 42);
  EXPECT_EQ(handler.seen, std::vector<UINT>{WM_APP});
  recognition_.setMessageHandler(nullptr);
  EXPECT_EQ(SendMessageW(reco, WM_APP, 0, 0), 0) << "without a handler DefWindowProc answers";

  DestroyWindow(main_);
  EXPECT_EQ(recognition_.handle(), nullptr);
}

// Once the window is gone, shut-down gives back both window classes and the
// class icons; a later window registers and loads them afresh.
TEST_F(Win32BackendTest, ShutDownGivesBackTheClassesAndIcons) {
  const auto bigIcon = reinterpret_cast<HICON>(GetClassLongPtrW(main_, GCLP_HICON));
  const auto smallIcon = reinterpret_cast<HICON>(GetClassLongPtrW(main_, GCLP_HICONSM));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(bigIcon, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyWindow(main_);
  windows_.shutDownPlatform();

  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  for (const wchar_t* name : {L"QiduoWindow", L"QiduoSpeechReco"}) {
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), name, &registered)) << name;
  }
  for (HICON icon : {bigIcon, smallIcon}) {
    EXPECT_FALSE(GetIconInfo(icon, &info)) << "icon destroyed";
  }

  ASSERT_TRUE(windows_.createWindow(description_));
  main_ = mainWindowHandle();
  ASSERT_NE(main_, nullptr);
  EXPECT_NE(GetClassLongPtrW(main_, GCLP_HICON), 0);
}

// The current directory becomes the program's folder, and OLE is initialised
// until shut-down.
TEST(Win32PlatformTest, PreparationSetsTheDirectoryAndOle) {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring folder = module;
  folder.resize(folder.rfind(L'\\'));

  wchar_t windowsDirectory[MAX_PATH] = {};
  GetWindowsDirectoryW(windowsDirectory, MAX_PATH);
  ASSERT_TRUE(SetCurrentDirectoryW(windowsDirectory));

  Win32RecognitionWindow recognition;
  Win32WindowSystem windows(recognition);
  windows.preparePlatform();
  wchar_t current[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(lstrcmpiW(current, folder.c_str()), 0);
  // S_FALSE: this thread's apartment is already initialised.
  const HRESULT during = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(during, S_FALSE);
  if (SUCCEEDED(during)) CoUninitialize();

  windows.shutDownPlatform();
  const HRESULT after = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  EXPECT_EQ(after, S_OK) << "OleUninitialize balanced OleInitialize";
  if (SUCCEEDED(after)) CoUninitialize();
}

}  // namespace
