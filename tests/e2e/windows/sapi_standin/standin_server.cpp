// The in-process server: one class factory per served class, the
// message-only window the test sends its commands to, and the last word in
// the log when the program lets go of the DLL.
// The C layout of IClassFactory, as for the objects.
#define CINTERFACE
#include <windows.h>
// windows.h first.
#include <objbase.h>

#include <string>

#include "standin_ids.h"
#include "standin_log.h"
#include "standin_objects.h"
#include "standin_protocol.h"

namespace {

using standin::logLine;

// ------------------------------------------------------------ commands

LRESULT CALLBACK controlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data != nullptr && data->dwData == QIDUO_SAPI_STANDIN_COMMAND) {
      const std::string command(static_cast<const char*>(data->lpData), data->cbData);
      return standin::runCommand(command);
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Made on the thread that first asks for a class, the program's GUI thread,
// so commands run where the program's calls run.
void ensureControlWindow() {
  static HWND window = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = controlProcedure;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = QIDUO_SAPI_STANDIN_WINDOW_CLASS;
    RegisterClassW(&cls);
    HWND made = CreateWindowExW(0, QIDUO_SAPI_STANDIN_WINDOW_CLASS, L"", 0, 0, 0, 0, 0,
                                HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    logLine("stand-in: control window " + standin::handle(made) + " on thread " +
            std::to_string(GetCurrentThreadId()));
    return made;
  }();
  (void)window;
}

// ------------------------------------------------------------ class factories

struct Factory {
  IClassFactoryVtbl* vtable;
  const standin::ServedClass* served;
};

HRESULT STDMETHODCALLTYPE factoryQueryInterface(IClassFactory* self, REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(id, standin::kIidIUnknown) || IsEqualGUID(id, standin::kIidIClassFactory)) {
    *out = self;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// The factories are static: they are never destroyed.
ULONG STDMETHODCALLTYPE factoryAddRef(IClassFactory*) { return 2; }
ULONG STDMETHODCALLTYPE factoryRelease(IClassFactory*) { return 1; }

HRESULT STDMETHODCALLTYPE factoryCreateInstance(IClassFactory* self, IUnknown* outer, REFIID id,
                                                void** object) {
  const auto* factory = reinterpret_cast<const Factory*>(self);
  ensureControlWindow();
  return standin::createServedObject(*factory->served->classId, factory->served->name, outer, id,
                                     object);
}

HRESULT STDMETHODCALLTYPE factoryLockServer(IClassFactory*, BOOL) { return S_OK; }

IClassFactoryVtbl gFactoryVtable = {factoryQueryInterface, factoryAddRef, factoryRelease,
                                    factoryCreateInstance, factoryLockServer};

Factory gFactories[] = {
    {&gFactoryVtable, &standin::kServedClasses[0]}, {&gFactoryVtable, &standin::kServedClasses[1]},
    {&gFactoryVtable, &standin::kServedClasses[2]}, {&gFactoryVtable, &standin::kServedClasses[3]},
    {&gFactoryVtable, &standin::kServedClasses[4]},
};
static_assert(sizeof gFactories / sizeof gFactories[0] ==
                  sizeof standin::kServedClasses / sizeof standin::kServedClasses[0],
              "one factory per served class");

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID classId, REFIID id, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  for (Factory& factory : gFactories) {
    if (IsEqualGUID(classId, *factory.served->classId)) {
      return factoryQueryInterface(reinterpret_cast<IClassFactory*>(&factory), id, out);
    }
  }
  logLine("DllGetClassObject class=" + standin::guidName(classId) +
          " -> CLASS_E_CLASSNOTAVAILABLE");
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Stays loaded: the objects' memory is kept for the log's checks.
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) logLine("stand-in: unloaded, live " + standin::liveObjects());
  return TRUE;
}
