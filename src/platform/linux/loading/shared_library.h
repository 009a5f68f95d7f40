// A shared library opened when it is first needed rather than bound at
// start-up: the speech, audio and dictation libraries cost the window's first
// frame time and memory that nothing shown before the first reply uses.
#pragma once

class SharedLibrary {
 public:
  // Opens the library by its soname, binding every symbol at once; isOpen()
  // tells whether that worked.
  explicit SharedLibrary(const char* soname);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool isOpen() const { return handle_ != nullptr; }

  // Looks `name` up in the library and its dependencies; false when it is
  // missing (`out` is then null).
  template <typename Function>
  bool bind(const char* name, Function& out) const {
    out = reinterpret_cast<Function>(symbol(name));
    return out != nullptr;
  }

 private:
  void* symbol(const char* name) const;

  void* handle_;
};
