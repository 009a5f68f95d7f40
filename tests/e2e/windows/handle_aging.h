// Ages the free slots of the session's handle table, so that a driver can
// take a long-running program past the point where its handles' 32 bits read
// as negative in seconds instead of an hour.
//
// A USER handle (window, menu, ...) is a slot of the session's table in its
// low word and the slot's use count in its high word, bumped each time the
// slot is taken again, on Windows and under Wine alike (one table per
// wineserver, that is per prefix). A free slot is handed out again last
// freed, first taken, so a notice made and destroyed once per answer takes
// the same slot every time and climbs one count per answer: after about
// 32,768 answers its handle has bit 31 set, and a 64-bit HWND is then that
// value sign-extended (0xFFFFFFFF8xxxxxxx).
#pragma once

#include <windows.h>

#include <cstdio>
#include <vector>

namespace driver {

inline unsigned handleUseCount(const void* handle) {
  return static_cast<unsigned>((reinterpret_cast<ULONG_PTR>(handle) >> 16) & 0xFFFFu);
}

// Takes `slots` free slots and gives them back, over and over, until each has
// a use count of at least `target`; then the next `slots` handles anyone
// makes have counts from there on. Menus are the cheapest USER object to make
// (about 25 us under Wine against 330 us for a window). False if one cannot
// be made, or when the counts have not all got there in twice the rounds it
// takes (another program keeps taking the slots).
inline bool ageFreeHandleSlots(unsigned target, int slots) {
  std::vector<HMENU> batch(static_cast<std::size_t>(slots));
  for (long round = 0;; ++round) {
    unsigned lowest = 0xFFFFu;
    for (HMENU& menu : batch) {
      menu = CreateMenu();
      if (menu == nullptr) return false;
      if (handleUseCount(menu) < lowest) lowest = handleUseCount(menu);
    }
    // Given back last to first, so that the next round (and the next program)
    // takes the slots in the order this round did.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) DestroyMenu(*it);
    if (round % 8192 == 0 || lowest >= target) {
      std::printf("handle ages: round %ld, first slot %p, lowest use count %04X\n", round,
                  static_cast<const void*>(batch[0]), lowest);
      std::fflush(stdout);
    }
    if (lowest >= target) return true;
    if (round > 2 * static_cast<long>(target)) return false;
  }
}

}  // namespace driver
