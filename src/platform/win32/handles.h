// Owners for what Windows and COM hand out: interface references, CoTaskMem
// strings, BSTRs, the thread's COM and OLE initialisation, device contexts,
// GDI objects (and an object selected into a DC), icons and window classes.
// Each gives its resource back exactly once, when it goes or is reset.
#pragma once

#include <objbase.h>
#include <ole2.h>
#include <windows.h>

#include <utility>

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(other.detach()) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = other.detach();
    }
    return *this;
  }

  // Takes a reference of its own to an interface someone else owns.
  static ComPtr share(T* pointer) {
    ComPtr holder;
    if (pointer != nullptr) pointer->AddRef();
    holder.pointer_ = pointer;
    return holder;
  }

  T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // For an out-parameter: lets go of the old reference first.
  T** put() {
    reset();
    return &pointer_;
  }
  void** putVoid() { return reinterpret_cast<void**>(put()); }

  // Clears the field before releasing, so a re-entrant look finds it empty.
  void reset() {
    T* old = pointer_;
    pointer_ = nullptr;
    if (old != nullptr) old->Release();
  }
  T* detach() {
    T* old = pointer_;
    pointer_ = nullptr;
    return old;
  }

 private:
  T* pointer_ = nullptr;
};

// A UTF-16 string allocated by COM for the caller (CoTaskMemAlloc).
class CoTaskMemText {
 public:
  CoTaskMemText() = default;
  ~CoTaskMemText() { reset(); }
  CoTaskMemText(const CoTaskMemText&) = delete;
  CoTaskMemText& operator=(const CoTaskMemText&) = delete;

  const wchar_t* get() const { return text_; }
  LPWSTR* put() {
    reset();
    return &text_;
  }
  void reset() {
    CoTaskMemFree(text_);
    text_ = nullptr;
  }

 private:
  LPWSTR text_ = nullptr;
};

// A BSTR of our own (SysAllocString), freed with SysFreeString. A null one
// stands for a null string.
class BString {
 public:
  BString() = default;
  explicit BString(const OLECHAR* text) : string_(SysAllocString(text)) {}
  ~BString() { SysFreeString(string_); }
  BString(const BString&) = delete;
  BString& operator=(const BString&) = delete;

  BSTR get() const { return string_; }
  explicit operator bool() const { return string_ != nullptr; }

 private:
  BSTR string_ = nullptr;
};

// One CoInitialize of the current thread (a single-threaded apartment), undone
// when the holder goes. A nested call answers S_FALSE and still needs its
// CoUninitialize; a failed one (another apartment model) needs none.
class ComApartment {
 public:
  ComApartment() : result_(CoInitialize(nullptr)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// OleInitialize of the current thread, undone by reset() or when the holder
// goes; nothing to undo when it failed or was never asked for.
class OleInitialization {
 public:
  OleInitialization() = default;
  ~OleInitialization() { reset(); }
  OleInitialization(const OleInitialization&) = delete;
  OleInitialization& operator=(const OleInitialization&) = delete;

  void initialize() {
    reset();
    initialized_ = SUCCEEDED(OleInitialize(nullptr));
  }
  void reset() {
    if (initialized_) OleUninitialize();
    initialized_ = false;
  }

 private:
  bool initialized_ = false;
};

// A window's device context, of its client area (GetDC) or of the whole
// window with its frame (GetWindowDC); null window: the screen's. Released to
// the same window. get() is null when Windows gave none.
class DeviceContext {
 public:
  static DeviceContext ofClient(HWND window) { return DeviceContext(window, GetDC(window)); }
  static DeviceContext ofWindow(HWND window) { return DeviceContext(window, GetWindowDC(window)); }
  ~DeviceContext() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  DeviceContext(DeviceContext&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;
  DeviceContext& operator=(DeviceContext&&) = delete;

  HDC get() const { return dc_; }

 private:
  DeviceContext(HWND window, HDC dc) : window_(window), dc_(dc) {}

  HWND window_;
  HDC dc_;
};

// An object selected into a DC for the holder's scope; the object it replaced
// is selected back when the holder goes.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (old_ != nullptr && old_ != HGDI_ERROR) SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A GDI object of our own (font, brush, pen, bitmap), deleted with
// DeleteObject. Never hand it a stock object.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

// An icon loaded or made for us (LoadImage without LR_SHARED, CreateIcon...),
// destroyed with DestroyIcon.
class IconHandle {
 public:
  IconHandle() = default;
  explicit IconHandle(HICON icon) : icon_(icon) {}
  ~IconHandle() { reset(); }
  IconHandle(const IconHandle&) = delete;
  IconHandle& operator=(const IconHandle&) = delete;
  IconHandle(IconHandle&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  IconHandle& operator=(IconHandle&& other) noexcept {
    if (this != &other) {
      reset();
      icon_ = std::exchange(other.icon_, nullptr);
    }
    return *this;
  }

  HICON get() const { return icon_; }
  void reset() {
    if (icon_ != nullptr) DestroyIcon(icon_);
    icon_ = nullptr;
  }

 private:
  HICON icon_ = nullptr;
};

// A window class registered by the program, unregistered by reset() or when
// the holder goes. Unregistering fails while a window of the class is left.
class WindowClass {
 public:
  WindowClass() = default;
  ~WindowClass() { reset(); }
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  bool registerClass(const WNDCLASSEXW& description) {
    reset();
    if (RegisterClassExW(&description) == 0) return false;
    name_ = description.lpszClassName;
    instance_ = description.hInstance;
    return true;
  }
  bool registered() const { return name_ != nullptr; }
  void reset() {
    if (name_ != nullptr) UnregisterClassW(name_, instance_);
    name_ = nullptr;
    instance_ = nullptr;
  }

 private:
  const wchar_t* name_ = nullptr;  // a literal of the program's
  HINSTANCE instance_ = nullptr;
};
