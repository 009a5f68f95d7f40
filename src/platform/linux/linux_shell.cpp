#include "platform/linux/linux_shell.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <ctime>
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

LocalTime LocalClock::now() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour,        local.tm_min,     local.tm_sec};
}
