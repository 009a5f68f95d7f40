#include "platform/linux/browser.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "base/text_encoding.h"

void GioWebBrowser::openWebSite(TextValue url) {
  const std::string uri = gbkToUtf8(url);
  // GIO spawns the handler detached; its start-up notice and display come
  // from the launch context.
  GdkDisplay* display = gdk_display_get_default();
  GdkAppLaunchContext* context =
      display != nullptr ? gdk_display_get_app_launch_context(display) : nullptr;
  GError* error = nullptr;
  // A refusal (no handler for the scheme, a malformed URL) is silent.
  g_app_info_launch_default_for_uri(uri.c_str(), G_APP_LAUNCH_CONTEXT(context), &error);
  if (error != nullptr) g_error_free(error);
  if (context != nullptr) g_object_unref(context);
}
