#include "platform/win32/accessible_names.h"

#include <initguid.h>  // defines the oleacc GUIDs in this file
#include <oleacc.h>

namespace {

// Needs COM, which start-up initialises (OleInitialize) before any window.
IAccPropServices* propertyServices() {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  return services;
}

}  // namespace

bool setAccessibleName(HWND control, const wchar_t* name) {
  IAccPropServices* services = propertyServices();
  if (services == nullptr) return false;
  const HRESULT result = services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                  CHILDID_SELF, PROPID_ACC_NAME, name);
  services->Release();
  return SUCCEEDED(result);
}

void clearAccessibleName(HWND control) {
  IAccPropServices* services = propertyServices();
  if (services == nullptr) return;
  MSAAPROPID name = PROPID_ACC_NAME;
  services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
  services->Release();
}
