// MainWindow on Win32: a fixed-size captioned window with EDIT and BUTTON
// controls, its own Tab/Shift+Tab/Esc handling in the message loop, and the
// hidden window of the recognition control.
#include "platform/win32/window_system.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/window_description.h"
#include "platform/win32/accessible_names.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_controls.h"

namespace {

// Class name of the top-level windows; the recognition control's window uses
// kSpeechRecognitionClass instead.
constexpr wchar_t kWindowClass[] = L"QiduoWindow";
// The executable's own module, which holds the DEFAULT_ICON resource and owns both registered
// classes.
HINSTANCE moduleInstance() { return GetModuleHandleW(nullptr); }

// GetKeyState reports the key as of the message just read, not the live keyboard, which matches
// the keystroke being handled.
bool keyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

Win32WindowSystem::~Win32WindowSystem() {
  // A window left behind no longer reaches this object.
  for (const auto& window : windows_) {
    // windowProcedure reads zero user data as no window and hands every later message to
    // DefWindowProcW.
    if (window->handle != nullptr) SetWindowLongPtrW(window->handle, GWLP_USERDATA, 0);
  }
}

void Win32WindowSystem::preparePlatform() {
  // OLE stays initialized until shutDownPlatform resets it. Every failure below only leaves the
  // working directory as it was.
  ole_.initialize();

  // The current directory is the program's own folder, whatever it was at
  // launch. The backslash stays, so that a program at a drive's root gets
  // "C:\" rather than the drive's current directory "C:".
  std::wstring path(MAX_PATH, L'\0');
  // GetModuleFileNameW returns the buffer size when it truncates, so a length equal to the size
  // means grow and try again: 260, then 520, then 1040 units.
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // Zero is failure; the directory stays as launched.
    if (length == 0) return;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // A path without any backslash has no folder to move to.
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return;
  path.resize(slash + 1);
  SetCurrentDirectoryW(path.c_str());
}

// Classes go before the icons they name, and OLE goes last, the same order the member declarations
// keep for destruction.
void Win32WindowSystem::shutDownPlatform() {
  windowClass_.reset();
  speechRecoClass_.reset();
  bigIcon_.reset();
  smallIcon_.reset();
  ole_.reset();
}

// Runs its work only once: after a success, later createWindow calls return at once. On a retry
// after failure the icons are loaded again.
bool Win32WindowSystem::registerClasses() {
  if (windowClass_.registered()) return true;
  HINSTANCE instance = moduleInstance();
  // Both icons come from one resource, loaded at the system's large and small icon sizes.
  bigIcon_ = IconHandle(
      static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0)));
  smallIcon_ = IconHandle(static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0)));

  WNDCLASSEXW window{};
  window.cbSize = sizeof window;
  window.style = CS_DBLCLKS;
  window.lpfnWndProc = windowProcedure;
  window.hInstance = instance;
  window.hIcon = bigIcon_.get();
  window.hIconSm = smallIcon_.get();
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // COLOR_BTNFACE + 1 is how Win32 names a system colour as a class background brush.
  window.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window.lpszClassName = kWindowClass;
  if (!windowClass_.registerClass(window)) return false;

  WNDCLASSEXW reco{};
  reco.cbSize = sizeof reco;
  reco.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  reco.lpfnWndProc = Win32RecognitionWindow::procedure;
  reco.hInstance = instance;
  reco.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // No background brush, since this window is never shown and so never paints.
  reco.hbrBackground = nullptr;
  reco.lpszClassName = kSpeechRecognitionClass;
  // windowClass_ is reset as well, so the check at the top does not count a half registration as
  // done.
  if (!speechRecoClass_.registerClass(reco)) {
    windowClass_.reset();
    return false;
  }
  return true;
}

// Registers the classes, makes a centred window sized for the system DPI, corrects its size if it
// lands at another DPI, sets the icons, then creates the controls.
bool Win32WindowSystem::createWindow(const WindowDescription& description) {
  if (!registerClasses()) return false;

  // Without WS_THICKFRAME the size is fixed; WS_CLIPCHILDREN keeps the window from painting over
  // its controls.
  DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (description.minimizable) style |= WS_MINIMIZEBOX;
  if (description.maximizable) style |= WS_MAXIMIZEBOX;
  if (description.resizable) style |= WS_THICKFRAME;
  // Centred on the primary screen, whose DPI is the system's.
  int dpi = systemDpi();
  int width = scaledLength(description.width, dpi);
  int height = scaledLength(description.height, dpi);
  const int left = centredCoordinate(GetSystemMetrics(SM_CXSCREEN), width);
  const int top = centredCoordinate(GetSystemMetrics(SM_CYSCREEN), height);

  // Pushed before CreateWindowExW and passed as its creation parameter, because windowProcedure
  // binds it while WM_NCCREATE is handled, inside that call.
  windows_.push_back(std::make_unique<LoadedWindow>());
  LoadedWindow* window = windows_.back().get();
  window->system = this;
  window->description = &description;
  window->dpi = dpi;
  const std::wstring title = wideFromGbk(description.title);
  HWND hwnd = CreateWindowExW(0, kWindowClass, title.c_str(), style, left, top, width, height,
                              nullptr, nullptr, moduleInstance(), window);
  // If WM_NCCREATE never ran, the entry still has a null handle, and forgetWindow(nullptr) removes
  // it.
  if (hwnd == nullptr) {
    forgetWindow(nullptr);
    return false;
  }
  // The window may open on a monitor whose DPI is not the system's; the outer size is then worked
  // out again for that DPI.
  if (windowDpi(hwnd) != dpi) {
    dpi = windowDpi(hwnd);
    width = scaledLength(description.width, dpi);
    height = scaledLength(description.height, dpi);
  }
  window->dpi = dpi;
  // The font must match the final DPI before createWindowControls hands it to each control.
  window->font = GuiFont(dpi);

  RECT outer{};
  GetWindowRect(hwnd, &outer);
  // width and height are outer sizes, so they are compared with the window rectangle and applied
  // only when they differ.
  if (outer.right - outer.left != width || outer.bottom - outer.top != height) {
    SetWindowPos(hwnd, nullptr, outer.left, outer.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));

  // DestroyWindow sends WM_DESTROY and WM_NCDESTROY, which raise the destroyed events and remove
  // the entry from windows_.
  if (!createWindowControls(*window, recognitionWindow_)) {
    DestroyWindow(hwnd);
    return false;
  }
  return true;
}

// Needs both a known entry and a handle that still names a window.
bool Win32WindowSystem::windowExists(std::uint32_t identity) const {
  const LoadedWindow* window = findWindow(identity);
  return window != nullptr && IsWindow(window->handle);
}

// Unknown identities are ignored; UpdateWindow paints at once rather than waiting for the loop.
void Win32WindowSystem::showWindow(std::uint32_t identity) {
  LoadedWindow* window = findWindow(identity);
  if (window == nullptr) return;
  ShowWindow(window->handle, SW_SHOW);
  UpdateWindow(window->handle);
}

// loopRequested_ is set even when no window exists, and it lets the last WM_NCDESTROY post
// WM_QUIT. With no window, nothing could end the loop, so it returns at once.
void Win32WindowSystem::runEventLoop() {
  loopRequested_ = true;
  if (windows_.empty()) return;
  MSG msg;
  // The loop ends on WM_QUIT, which returns 0, and on an error, which returns -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Keys taken here skip TranslateMessage, so the control never gets their characters either.
    if (handleWindowKey(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Null means an unknown window or control, or empty text. The buffer has one extra unit for the
// terminator, and the copied count trims it, clamped at 0 on failure: text "ab" gives length 2, a
// 3-unit buffer and a result of 2 units, converted to GBK.
TextValue Win32WindowSystem::readControlText(std::uint32_t identity, std::uint32_t control) {
  const LoadedWindow* window = findWindow(identity);
  if (window == nullptr) return nullptr;
  HWND hwnd = controlHandle(*window, control);
  if (hwnd == nullptr) return nullptr;
  const int length = GetWindowTextLengthW(hwnd);
  if (length <= 0) return nullptr;
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, wide.data(), length + 1);
  wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  const std::string bytes = gbkFromWide(wide);
  return copyToText(bytes.data(), bytes.size());
}

// Points into the LoadedWindow, so it is valid only until WM_NCDESTROY erases that entry.
ControlInstances* Win32WindowSystem::controlInstances(std::uint32_t identity) {
  LoadedWindow* window = findWindow(identity);
  return window == nullptr ? nullptr : &window->instances;
}

// The window's own keys, taken before the control sees them. Ctrl, Shift or
// Alt make a different key, except Shift+Tab. Enter and F1 go on to the
// control untouched: no button is a default button.
bool Win32WindowSystem::handleWindowKey(const MSG& msg) {
  // Only Tab and Esc key-downs aimed at one of this system's windows or at any child of one are
  // taken; false sends anything else on to dispatch.
  if (msg.message != WM_KEYDOWN) return false;
  if (msg.wParam != VK_TAB && msg.wParam != VK_ESCAPE) return false;
  LoadedWindow* window = findWindowOf(msg.hwnd);
  if (window == nullptr) return false;
  // Shift is read apart from Ctrl and Alt, because Shift reverses Tab and lets Esc pass.
  const bool shift = keyDown(VK_SHIFT);
  if (keyDown(VK_CONTROL) || keyDown(VK_MENU)) return false;
  if (msg.wParam == VK_TAB) {
    // A focus outside this window's controls gives identity 0, the same start restoreFocus uses.
    const std::uint32_t current = controlIdentity(*window, GetFocus());
    focusControl(*window, nextInFocusOrder(*window->description, current, shift));
    return true;
  }
  // Shift+Esc goes on to the control.
  if (shift) return false;
  // Sent, not posted, so the close and any destruction finish before the loop reads its next
  // message.
  SendMessageW(window->handle, WM_CLOSE, 0, 0);
  return true;
}

// An unknown identity, or a control that was never created, leaves the focus where it is.
void Win32WindowSystem::focusControl(LoadedWindow& window, std::uint32_t control) {
  HWND hwnd = controlHandle(window, control);
  if (hwnd != nullptr) SetFocus(hwnd);
}

// A focus outside this window keeps the control remembered earlier.
void Win32WindowSystem::rememberFocus(LoadedWindow& window) {
  HWND focus = GetFocus();
  if (focus != nullptr && IsChild(window.handle, focus)) window.rememberedFocus = focus;
}

// The remembered control is used only while it still exists, is visible and is enabled; otherwise
// the focus goes to the first control in focus order.
void Win32WindowSystem::restoreFocus(LoadedWindow& window) {
  HWND remembered = window.rememberedFocus;
  if (remembered != nullptr && IsWindow(remembered) && IsWindowVisible(remembered) &&
      IsWindowEnabled(remembered)) {
    SetFocus(remembered);
    return;
  }
  focusControl(window, nextInFocusOrder(*window.description, 0, false));
}

// WM_NCCREATE is the first message that carries the creation parameter, so the handle and the user
// data are bound there; any message before it finds zero and goes to DefWindowProcW.
LRESULT CALLBACK Win32WindowSystem::windowProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->handle = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  // Zero also comes after the destructor or WM_NCDESTROY has cleared the data.
  auto* window = reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  return window->system->handleMessage(*window, message, wParam, lParam);
}

LRESULT Win32WindowSystem::handleMessage(LoadedWindow& window, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  HWND hwnd = window.handle;
  const WindowDescription& description = *window.description;
  switch (message) {
    // Only a click from a child control (its handle is in lParam) on a push button raises
    // kClicked; other commands go on to DefWindowProcW.
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const std::uint32_t control = controlIdentity(window, reinterpret_cast<HWND>(lParam));
        const ControlDescription* clicked = findControl(description, control);
        if (clicked != nullptr && clicked->kind == ControlKind::kPushButton) {
          raiseEvent(description, control, EventKind::kClicked);
        }
        return 0;
      }
      break;
    // Edit boxes draw black on white with the stock white brush, which the system owns and which
    // is never deleted.
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
      SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    // Deactivation stores the focused control; activation when not minimised puts it back.
    // Returning 0 keeps DefWindowProcW from giving the focus to the window itself.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        rememberFocus(window);
        return 0;
      }
      if (HIWORD(wParam) == 0) {  // not minimised
        restoreFocus(window);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      // A minimised window keeps the focus itself until it is restored.
      if (!IsIconic(hwnd)) restoreFocus(window);
      return 0;
    // The system uses the low four bits of wParam, so they are masked off before comparing.
    case WM_SYSCOMMAND:
      // Without a maximise button or a sizing frame, neither may happen by
      // any other way either.
      if (((wParam & 0xFFF0) == SC_MAXIMIZE && !description.maximizable) ||
          ((wParam & 0xFFF0) == SC_SIZE && !description.resizable)) {
        // Swallowed here, so DefWindowProcW never carries the command out.
        return 0;
      }
      // Minimising takes the focus from the control before the window is
      // deactivated; keep it for the restore.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) rememberFocus(window);
      break;
    // DefWindowProcW fills the limits first; the tracking maximum is then only raised, never
    // lowered, to the described size at the window's current DPI.
    case WM_GETMINMAXINFO: {
      // The window keeps its size even on a screen too small for it, where it
      // hangs over the edge; Windows would otherwise cut it to the screen.
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMaxTrackSize.x =
          std::max<LONG>(limits->ptMaxTrackSize.x, scaledLength(description.width, window.dpi));
      limits->ptMaxTrackSize.y =
          std::max<LONG>(limits->ptMaxTrackSize.y, scaledLength(description.height, window.dpi));
      return result;
    }
    // Returning TRUE makes Windows use the size written here; breaking to DefWindowProcW keeps
    // Windows' own scaling.
    case WM_GETDPISCALEDSIZE: {
      // The outer size at the new DPI is the described one scaled, exactly as
      // at creation, rather than the old size stretched.
      const int dpi = static_cast<int>(wParam);
      auto* size = reinterpret_cast<SIZE*>(lParam);
      if (dpi <= 0 || size == nullptr) break;
      size->cx = scaledLength(description.width, dpi);
      size->cy = scaledLength(description.height, dpi);
      return TRUE;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the window takes the rectangle
      // Windows suggests there, the controls and their font are laid out again.
      const int dpi = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (dpi <= 0) return 0;
      window.dpi = dpi;  // the size it may take from here on
      // window.dpi was set first because SetWindowPos sends WM_GETMINMAXINFO, whose limit must
      // already use the new DPI.
      if (suggested != nullptr) {
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      // The controls are laid out again once the window has its new rectangle.
      scaleWindowControls(window, dpi);
      return 0;
    }
    // The close handler decides. Returning 0 keeps DefWindowProcW from destroying the window
    // anyway.
    case WM_CLOSE:
      if (closeRequestAllowed(description)) DestroyWindow(hwnd);
      return 0;
    case WM_QUERYENDSESSION:
      // The handler runs; with no verdict of its own the program never objects.
      closeRequestAllowed(description);
      return TRUE;
    // The parent gets WM_DESTROY before its children are destroyed, so destroyed handlers can
    // still reach the controls. Every described control gets kDestroyed, created or not;
    // accessible names are cleared only on created ones.
    case WM_DESTROY:
      for (std::size_t i = 0; i < description.controlCount; ++i) {
        if (description.controls[i].accessibleName != nullptr && i < window.controls.size()) {
          clearAccessibleName(window.controls[i]);
        }
        raiseEvent(description, description.controls[i].identity, EventKind::kDestroyed);
      }
      window.instances.clear();  // those that no destroyed handler took
      return 0;
    // This is the last message to the window. DefWindowProcW runs while the entry still exists;
    // then the user data is zeroed, and the entry, with its font and instances, is freed.
    case WM_NCDESTROY: {
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      forgetWindow(hwnd);
      // Quits only when runEventLoop was entered, so a window destroyed by a failing createWindow
      // before the loop posts nothing.
      if (windows_.empty() && loopRequested_) PostQuitMessage(0);
      return result;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Linear search by description identity; if two descriptions share one, the first entry wins.
Win32WindowSystem::LoadedWindow* Win32WindowSystem::findWindow(std::uint32_t identity) {
  for (const auto& window : windows_) {
    if (window->description->identity == identity) return window.get();
  }
  return nullptr;
}

// The same search for const callers such as windowExists.
const Win32WindowSystem::LoadedWindow* Win32WindowSystem::findWindow(std::uint32_t identity) const {
  for (const auto& window : windows_) {
    if (window->description->identity == identity) return window.get();
  }
  return nullptr;
}

// IsChild matches any descendant, so a key aimed at a control maps to its top-level window.
// Entries that have no handle yet are skipped.
Win32WindowSystem::LoadedWindow* Win32WindowSystem::findWindowOf(HWND hwnd) {
  for (const auto& window : windows_) {
    if (window->handle != nullptr && (hwnd == window->handle || IsChild(window->handle, hwnd))) {
      return window.get();
    }
  }
  return nullptr;
}

// Index i of controls is index i of the description's controls, since createWindowControls pushes
// one handle per description in order. 0 means not one of this window's controls, null included.
std::uint32_t Win32WindowSystem::controlIdentity(const LoadedWindow& window, HWND control) const {
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    if (window.controls[i] == control) return window.description->controls[i].identity;
  }
  return 0;
}

// Walks only the created handles, so an unknown identity, or a control past the last one created,
// gives null.
HWND Win32WindowSystem::controlHandle(const LoadedWindow& window, std::uint32_t control) const {
  for (std::size_t i = 0; i < window.controls.size(); ++i) {
    if (window.description->controls[i].identity == control) return window.controls[i];
  }
  return nullptr;
}

// Erases the first entry with that handle, which frees its LoadedWindow; with null, that is an
// entry whose window was never created.
void Win32WindowSystem::forgetWindow(HWND handle) {
  for (auto it = windows_.begin(); it != windows_.end(); ++it) {
    if ((*it)->handle == handle) {
      windows_.erase(it);
      return;
    }
  }
}
