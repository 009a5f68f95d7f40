/*
 * Names a control for screen readers by putting an MSAA name on its client object through
 * IAccPropServices. Each call creates the service anew, and a call that cannot create it does
 * nothing.
 */
#include "platform/win32/accessible_names.h"

#include <initguid.h>  // defines the oleacc GUIDs in this file
#include <oleacc.h>

#include "platform/win32/handles.h"

namespace {

// Needs COM, which start-up initialises (OleInitialize) before any window.
ComPtr<IAccPropServices> propertyServices() {
  ComPtr<IAccPropServices> services;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, services.putVoid()))) {
    // On failure the pointer is reset, so callers see null.
    services.reset();
  }
  return services;
}

}  // namespace

bool setAccessibleName(HWND control, const wchar_t* name) {
  const ComPtr<IAccPropServices> services = propertyServices();
  if (!services) return false;
  return SUCCEEDED(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                            PROPID_ACC_NAME, name));
}

void clearAccessibleName(HWND control) {
  const ComPtr<IAccPropServices> services = propertyServices();
  if (!services) return;
  MSAAPROPID name = PROPID_ACC_NAME;
  services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
}
