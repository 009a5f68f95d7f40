#include "platform/win32/edit_box.h"

#include "platform/win32/dpi_scaling.h"
#include "platform/win32/handles.h"

namespace {

HFONT guiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

WNDPROC originalProcedure(HWND edit) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_USERDATA));
}

// The height of one line of text in the edit box's font: that of "W".
int lineHeight(HWND edit) {
  const DeviceContext dc = DeviceContext::ofClient(edit);
  if (dc.get() == nullptr) return 0;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  const SelectedObject selected(dc.get(), font != nullptr ? font : guiFont());
  SIZE size{};
  GetTextExtentPoint32W(dc.get(), L"W", 1, &size);
  return size.cy;
}

// The edit box keeps one line of text, centred vertically in its 40-pixel
// box: its client area is cut to one line, and the bands above and below are
// painted as part of the frame in the box's own white.
LRESULT CALLBACK editProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result =
          CallWindowProcW(originalProcedure(hwnd), hwnd, message, wParam, lParam);
      RECT* client = wParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(lParam);
      const int line = lineHeight(hwnd);
      const int height = client->bottom - client->top;
      if (line > 0 && line < height) {
        client->top += (height - line) / 2;
        client->bottom = client->top + line;
      }
      return wParam != 0 ? WVR_REDRAW : result;
    }
    case WM_NCPAINT: {
      const LRESULT result =
          CallWindowProcW(originalProcedure(hwnd), hwnd, message, wParam, lParam);
      const DeviceContext dc = DeviceContext::ofWindow(hwnd);
      if (dc.get() != nullptr) {
        RECT window{};
        GetWindowRect(hwnd, &window);
        RECT client{};
        GetClientRect(hwnd, &client);
        MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
        OffsetRect(&client, -window.left, -window.top);
        RECT inside{0, 0, window.right - window.left, window.bottom - window.top};
        // The 3-D edge is as wide as at the window's DPI, which a move to
        // another monitor may have changed from the system's.
        const int dpi = windowDpi(hwnd);
        InflateRect(&inside, -systemMetricAt(SM_CXEDGE, dpi), -systemMetricAt(SM_CYEDGE, dpi));
        ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
        FillRect(dc.get(), &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      }
      return result;
    }
    case WM_NCHITTEST: {
      // The bands belong to the box as far as the mouse is concerned.
      const LRESULT hit = CallWindowProcW(originalProcedure(hwnd), hwnd, message, wParam, lParam);
      return hit == HTBORDER || hit == HTNOWHERE ? HTCLIENT : hit;
    }
    default:
      return CallWindowProcW(originalProcedure(hwnd), hwnd, message, wParam, lParam);
  }
}

}  // namespace

void makeOneLineEditBox(HWND edit) {
  // The original procedure is in place before the first message reaches ours.
  SetWindowLongPtrW(edit, GWLP_USERDATA, GetWindowLongPtrW(edit, GWLP_WNDPROC));
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProcedure));
  // Recompute the client area now that the font is known.
  SetWindowPos(edit, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
