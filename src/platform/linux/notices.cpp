#include "platform/linux/notices.h"

#include <gtk/gtk.h>

#include <string>

#include "base/fatal_error.h"
#include "base/gbk_literals.h"
#include "base/text_encoding.h"
#include "platform/linux/speech/synthesizer.h"
#include "platform/linux/window_system.h"

namespace {

// The program's texts break lines with CR LF; GTK labels want LF alone.
std::string toGtkText(TextValue text) {
  std::string utf8 = gbkToUtf8(text);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    out += utf8[i];
  }
  return out;
}

// Every reply is spoken after its notice: once the notice is on screen, the
// speech thread gets the engine ready while the notice is read. Not sooner,
// and not while the notice's first frame is still on its way to the screen.
gboolean warmUpSpeechNow(gpointer speech) {
  static_cast<espeak_speech::EspeakSynthesizer*>(speech)->warmUp();
  return G_SOURCE_REMOVE;
}

gboolean warmUpSpeechAfterFirstFrame(GtkWidget* box, cairo_t* /*cr*/, gpointer speech) {
  g_signal_handlers_disconnect_by_func(box, reinterpret_cast<gpointer>(warmUpSpeechAfterFirstFrame),
                                       speech);
  g_timeout_add(kWarmUpAfterNoticeMs, warmUpSpeechNow, speech);
  return FALSE;
}

// A modal box with a single OK button; returns once it has been closed, by
// whatever means.
void runMessageBox(GtkWindow* owner, GtkMessageType type, TextValue text, TextValue caption,
                   espeak_speech::EspeakSynthesizer* speechToWarmUp = nullptr) {
  const std::string body = toGtkText(text);
  // "%s": the text is shown as it is, never taken as a format or markup.
  GtkWidget* dialog =
      gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK, "%s", body.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), gbkToUtf8(caption).c_str());
  if (type == GTK_MESSAGE_ERROR) {
    // GTK 3 message boxes no longer show their type's icon; the error box
    // has its stop sign all the same.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), icon);
    gtk_widget_show(icon);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  // Wide enough for a window manager to show the caption over a short reply,
  // as message boxes are sized for their caption on Windows.
  constexpr int kLeastWidth = 200;
  gtk_widget_set_size_request(dialog, kLeastWidth, -1);
  gtk_window_set_position(GTK_WINDOW(dialog),
                          owner != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  if (speechToWarmUp != nullptr) {
    g_signal_connect_after(dialog, "draw", G_CALLBACK(warmUpSpeechAfterFirstFrame), speechToWarmUp);
  }
  // Modal in the default window group: every window of the program stops
  // taking input while the box runs its own loop; timers, idle callbacks and
  // notices from other threads keep being dispatched.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace

void GtkNoticePresenter::showNotice(TextValue text) {
  // Tied to the main window only so that window managers centre it there and
  // give it the focus; the modality is the same without it.
  runMessageBox(windows_.noticeOwner(), GTK_MESSAGE_OTHER, text, gbk::kNoticeCaption, &speech_);
}

void presentFatalErrorInGtk(TextValue text, TextValue caption) {
  // The display is the window system's, opened by its preparePlatform.
  if (gdk_display_get_default() == nullptr) {
    presentFatalErrorOnStderr(text, caption);
    return;
  }
  runMessageBox(nullptr, GTK_MESSAGE_ERROR, text, caption);
}
