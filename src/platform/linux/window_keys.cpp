#include "platform/linux/window_keys.h"

namespace {

bool isShiftOnly(guint modifiers) { return (modifiers & ~GDK_SHIFT_MASK) == 0; }

// Whether the key is one the window itself takes (below).
bool isWindowKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_Escape:
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      return true;
    default:
      return false;
  }
}

}  // namespace

// A key held with Ctrl or Alt is another key; Shift counts only for Tab.
bool handleWindowKey(GtkWindowSystem::LoadedWindow& loaded, GdkEventKey* event) {
  // An input method composing in the edit box comes first: Esc cancels its
  // composition, Enter, Space, Tab and the arrows choose and commit. Without
  // a key snooper (XIM, ibus with none, fcitx) the method sees keys only
  // through the edit box, after this handler; ask it here. Keys it does not
  // want come back unfiltered and are the window's as before.
  GtkEntry* entry = loaded.focusedEntry();
  if (entry != nullptr && isWindowKey(event->keyval) &&
      gtk_entry_im_context_filter_keypress(entry, event)) {
    return true;
  }
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab:
    case GDK_KEY_ISO_Left_Tab: {
      // Focus moves only along the described order; GTK's own Ctrl+Tab
      // focus moves would bypass it.
      if (!isShiftOnly(modifiers)) return true;
      const bool backwards = (modifiers & GDK_SHIFT_MASK) != 0;
      const std::uint32_t next =
          nextInFocusOrder(*loaded.description, loaded.focusedControl(), backwards);
      if (next != 0) loaded.focusControl(next);
      return true;
    }
    case GDK_KEY_Escape:
      if (modifiers != 0) return false;
      loaded.requestClose();
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      // No button is a default button and Enter never clicks one; the edit
      // box gets it and does nothing with it.
      return loaded.focusIsOnButton();
    case GDK_KEY_Up:
    case GDK_KEY_Down:
    case GDK_KEY_KP_Up:
    case GDK_KEY_KP_Down:
      // GTK would move the focus by position, past the focus order.
      return true;
    case GDK_KEY_Left:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Left:
    case GDK_KEY_KP_Right:
      // Left and right move the caret in the edit box; on a button GTK would
      // move the focus.
      return loaded.focusIsOnButton();
    default:
      return false;
  }
}
