// Owners for what COM hands out: interface references, CoTaskMem strings and
// the thread's COM initialisation. Each gives its resource back exactly once.
#pragma once

#include <objbase.h>
#include <windows.h>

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
