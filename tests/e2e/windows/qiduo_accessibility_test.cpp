// What screen readers learn about qiduo.exe's controls through Microsoft
// Active Accessibility: each control's role and name, read from another
// process with AccessibleObjectFromWindow the way a screen reader reads them.
//
//   qiduo_accessibility_test.exe QIDUO_EXE
//
// Some of it depends on the system's oleacc rather than on the program, so
// each such check is first tried on a control of this process: the edit
// box's name is an annotation (IAccPropServices), and a push button's role
// comes from oleacc's knowledge of the BUTTON class. Where this system falls
// short of Windows in either, the program's control must still match the
// system's own standard control, the shortfall is printed, and the exit code
// is 77 (skipped) instead of 0; any failure gives 1. Output is ASCII: Wine's
// console uses the ANSI code page.
#include <windows.h>
// windows.h first
#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "driver_program.h"
#include "driver_support.h"
#include "expected_texts.h"

namespace {

using driver::ascii;
using driver::childOfClass;
using driver::Program;
using driver::windowsPath;

constexpr int kSkipped = 77;

int gFailed = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
  if (!ok) ++gFailed;
}

struct Accessible {
  bool found = false;
  long role = 0;
  std::wstring name;
  HRESULT nameResult = E_FAIL;
};

// The control's client object, as a screen reader gets it.
Accessible readAccessible(HWND hwnd) {
  Accessible result;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return result;
  }
  result.found = true;
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT role;
  VariantInit(&role);
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) result.role = role.lVal;
  VariantClear(&role);
  BSTR name = nullptr;
  result.nameResult = object->get_accName(self, &name);
  if (name != nullptr) {
    result.name.assign(name, SysStringLen(name));
    SysFreeString(name);
  }
  object->Release();
  return result;
}

// Whether this system's oleacc can annotate a window's name at all: tried on
// an edit box of this process.
bool annotationWorksHere() {
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (edit == nullptr) return false;
  bool works = false;
  IAccPropServices* services = nullptr;
  const HRESULT created =
      CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                       reinterpret_cast<void**>(&services));
  if (SUCCEEDED(created)) {
    const HRESULT set = services->SetHwndPropStr(edit, static_cast<DWORD>(OBJID_CLIENT),
                                                 CHILDID_SELF, PROPID_ACC_NAME, L"probe");
    works = SUCCEEDED(set) && readAccessible(edit).name == L"probe";
    std::printf(
        "note: annotation on this system: CoCreateInstance 0x%08lX, SetHwndPropStr 0x%08lX\n",
        static_cast<unsigned long>(created), static_cast<unsigned long>(set));
    services->Release();
  } else {
    std::printf("note: no AccPropServices here (0x%08lX)\n", static_cast<unsigned long>(created));
  }
  DestroyWindow(edit);
  return works;
}

// The role this system gives a standard control of the class and style, made
// in this process.
long standardControlRole(const wchar_t* kind, DWORD style) {
  HWND hwnd = CreateWindowExW(0, kind, L"x", WS_POPUP | style, 0, 0, 100, 20, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (hwnd == nullptr) return -1;
  const long role = readAccessible(hwnd).role;
  DestroyWindow(hwnd);
  return role;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::printf("usage: qiduo_accessibility_test QIDUO_EXE\n");
    return 2;
  }
  CoInitialize(nullptr);
  const bool annotation = annotationWorksHere();

  const std::wstring path = windowsPath(argv[1]);
  const Program program(path);
  if (!program.started()) {
    std::printf("FAIL cannot start %s\n", ascii(path).c_str());
    return 1;
  }
  const HWND window = program.waitForWindow(expected_texts::kMainWindowClass, 10000);
  check(window != nullptr, "MainWindow is shown");
  bool skipped = false;
  if (window != nullptr) {
    struct Case {
      const char* what;
      HWND hwnd;
      const wchar_t* kind;
      DWORD style;
      long role;  // as on Windows
      std::wstring name;
    };
    const Case cases[] = {
        {"edit box", childOfClass(window, L"Edit"), L"EDIT", ES_LEFT | ES_AUTOHSCROLL,
         ROLE_SYSTEM_TEXT, expected_texts::kEditName},
        {"OK button", childOfClass(window, L"Button", expected_texts::kOkCaption), L"BUTTON",
         BS_PUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON, expected_texts::kOkCaption},
        {"recognition button", childOfClass(window, L"Button", expected_texts::kRecognitionCaption),
         L"BUTTON", BS_PUSHBUTTON, ROLE_SYSTEM_PUSHBUTTON, expected_texts::kRecognitionCaption},
    };
    for (const Case& c : cases) {
      const std::string what = c.what;
      check(c.hwnd != nullptr, what + " exists");
      if (c.hwnd == nullptr) continue;
      const Accessible found = readAccessible(c.hwnd);
      check(found.found, what + ": AccessibleObjectFromWindow gives its client object");
      const long standard = standardControlRole(c.kind, c.style);
      if (standard != c.role) {
        std::printf("note: this system gives a standard %s role %ld, not %ld\n", c.what, standard,
                    c.role);
        skipped = true;
      }
      check(found.role == standard,
            what + ": role " + std::to_string(found.role) + ", want " + std::to_string(standard));
      if (c.role == ROLE_SYSTEM_TEXT && !annotation) {
        std::printf("skip %s: name \"%s\"; this system cannot annotate names\n", c.what,
                    ascii(found.name).c_str());
        skipped = true;
        continue;
      }
      check(found.name == c.name,
            what + ": name \"" + ascii(found.name) + "\", want \"" + ascii(c.name) + "\"");
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  DWORD exitCode = 1;
  const bool ended = program.waitForExit(10000, &exitCode);
  check(ended && exitCode == 0, "the program ends with 0 after closing");
  CoUninitialize();
  if (gFailed != 0) return 1;
  return skipped ? kSkipped : 0;
}
