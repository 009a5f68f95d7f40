/* One measured run of a GTK program under the X server in $DISPLAY, as seen
 * by an X client: when its main window is mapped and drawn, its memory 0.5 s
 * and 3 s after that, and optionally how long a click takes to bring up a drawn
 * dialog, or to open a recording stream at PulseAudio.
 *
 *   x_probe [--quick] [--type TEXT] [--click X,Y] [--dictation X,Y] -- PROGRAM [ARGS]
 *
 * --quick leaves the memory out (and the 3 s it waits for), so that start-ups
 * and clicks can be measured often enough for their medians to settle.
 * X,Y are relative to the main window. Prints one line of key=value pairs
 * (milliseconds, KiB). "Drawn" is the moment the program's rendering has
 * covered the whole window once since it was mapped, as reported by the
 * X server. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static Display* dpy;
static pid_t child;

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

static void die(const char* what) {
  fprintf(stderr, "x_probe: %s\n", what);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  exit(2);
}

/* Top-level windows of the program, from their creation: each has a DAMAGE
 * object, so every rendering into it is reported, with its rectangle. */
typedef struct {
  Window window;
  Damage damage;
  Region drawn; /* union of what was rendered since it was mapped */
  int mapped, done;
  double mapped_at;
} Tracked;
static Tracked tracked[256];
static int tracked_count;
static int damage_event_base;

static Tracked* find_tracked(Window w) {
  for (int i = 0; i < tracked_count; ++i)
    if (tracked[i].window == w) return &tracked[i];
  return NULL;
}

/* The next top-level window to be mapped and then drawn over its whole
 * area: its map and first-frame times. */
static Window wait_for_frame(double timeout_ms, double* mapped_at, double* drawn_at) {
  const double until = now_ms() + timeout_ms;
  while (now_ms() < until) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      const double t = now_ms();
      if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect &&
          ev.xcreatewindow.parent == DefaultRootWindow(dpy) && tracked_count < 256) {
        Tracked* w = &tracked[tracked_count++];
        memset(w, 0, sizeof *w);
        w->window = ev.xcreatewindow.window;
        w->damage = XDamageCreate(dpy, w->window, XDamageReportRawRectangles);
        w->drawn = XCreateRegion();
      } else if (ev.type == MapNotify) {
        Tracked* w = find_tracked(ev.xmap.window);
        if (w != NULL && !w->mapped) {
          w->mapped = 1;
          w->mapped_at = t;
        }
      } else if (ev.type == damage_event_base + XDamageNotify) {
        const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&ev;
        Tracked* w = find_tracked(d->drawable);
        if (w == NULL || !w->mapped || w->done) continue;
        XRectangle r = d->area;
        XUnionRectWithRegion(&r, w->drawn, w->drawn);
        const XRectangle whole = d->geometry;
        if (XRectInRegion(w->drawn, 0, 0, whole.width, whole.height) == RectangleIn) {
          w->done = 1;
          *mapped_at = w->mapped_at;
          *drawn_at = t;
          return w->window;
        }
      }
    }
    struct timespec pause = {0, 100000};
    nanosleep(&pause, NULL);
  }
  return None;
}

/* Windows may go away between an event and a request about them. */
static int ignore_errors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static void read_memory(long* rss, long* hwm) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)child);
  FILE* f = fopen(path, "r");
  *rss = *hwm = -1;
  if (f == NULL) return;
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmRSS:", 6) == 0) *rss = atol(line + 6);
    if (strncmp(line, "VmHWM:", 6) == 0) *hwm = atol(line + 6);
  }
  fclose(f);
}

static void click_at(Window w, int x, int y) {
  int rx, ry;
  Window unused;
  XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &unused);
  XTestFakeMotionEvent(dpy, -1, rx, ry, 0);
  XSync(dpy, False);
  usleep(50000);
  XTestFakeButtonEvent(dpy, 1, True, 0);
  XTestFakeButtonEvent(dpy, 1, False, 0);
  XFlush(dpy);
}

/* The next UTF-8 character of *p as a code point; *p moves past it. */
static unsigned next_code_point(const char** p) {
  const unsigned char* s = (const unsigned char*)*p;
  unsigned cp = s[0];
  int len = 1;
  if (s[0] >= 0xF0) {
    cp = s[0] & 0x07u, len = 4;
  } else if (s[0] >= 0xE0) {
    cp = s[0] & 0x0Fu, len = 3;
  } else if (s[0] >= 0xC0) {
    cp = s[0] & 0x1Fu, len = 2;
  }
  for (int i = 1; i < len && s[i]; ++i) cp = (cp << 6) | (s[i] & 0x3Fu);
  *p += len;
  return cp;
}

/* Keycodes lent to characters that have no key of their own. */
static KeyCode borrowed[64];
static int borrowed_count;

/* Types TEXT with XTest. A character without a key of its own gets a spare
 * keycode until the run ends: a mapping undone right after its key (as
 * xdotool does) is now and then undone before the program reads the key,
 * which then types another character or none; and undone before the click,
 * it would have the program read the keyboard again while it answers. */
static void type_text(const char* text) {
  int min_code, max_code, per_code;
  XDisplayKeycodes(dpy, &min_code, &max_code);
  KeySym* map = XGetKeyboardMapping(dpy, (KeyCode)min_code, max_code - min_code + 1, &per_code);
  KeyCode codes[64];
  int count = 0, spare = max_code;
  for (const char* p = text; *p && count < 64;) {
    const unsigned cp = next_code_point(&p);
    const KeySym sym = cp < 0x100 ? (KeySym)cp : (KeySym)(0x01000000u | cp);
    KeyCode code = XKeysymToKeycode(dpy, sym);
    if (code == 0) {
      /* The highest keycodes without any symbol are the spare ones. */
      while (spare >= min_code) {
        int empty = 1;
        for (int k = 0; k < per_code; ++k)
          if (map[(spare - min_code) * per_code + k] != NoSymbol) empty = 0;
        if (empty) break;
        --spare;
      }
      if (spare < min_code || borrowed_count == 64) die("no spare keycode to type with");
      code = (KeyCode)spare--;
      KeySym syms[2] = {sym, sym};
      XChangeKeyboardMapping(dpy, code, 2, syms, 1);
      borrowed[borrowed_count++] = code;
    }
    codes[count++] = code;
  }
  XSync(dpy, False);
  usleep(200000); /* the program takes in the new mapping (MappingNotify) */
  for (int i = 0; i < count; ++i) {
    XTestFakeKeyEvent(dpy, codes[i], True, 0);
    XTestFakeKeyEvent(dpy, codes[i], False, 0);
    XSync(dpy, False);
    usleep(50000);
  }
  XFree(map);
}

static int recording_streams(void) {
  FILE* p = popen("timeout 5 pactl list short source-outputs 2>/dev/null", "r");
  if (p == NULL) return -1;
  int lines = 0, c;
  while ((c = fgetc(p)) != EOF) lines += c == '\n';
  pclose(p);
  return lines;
}

int main(int argc, char** argv) {
  const char* text = NULL;
  int click_x = -1, click_y = -1, dict_x = -1, dict_y = -1, quick = 0;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (strcmp(argv[i], "--quick") == 0) {
      quick = 1;
    } else if (strcmp(argv[i], "--type") == 0 && i + 1 < argc) {
      text = argv[++i];
    } else if (strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%d,%d", &click_x, &click_y) != 2) die("bad --click");
    } else if (strcmp(argv[i], "--dictation") == 0 && i + 1 < argc) {
      if (sscanf(argv[++i], "%d,%d", &dict_x, &dict_y) != 2) die("bad --dictation");
    } else {
      die("usage: x_probe [--quick] [--type TEXT] [--click X,Y] [--dictation X,Y] -- PROGRAM "
          "[ARGS]");
    }
  }
  if (i + 1 >= argc) die("no program");
  char** program = argv + i + 1;

  dpy = XOpenDisplay(NULL);
  if (dpy == NULL) die("cannot open the display");
  XSetErrorHandler(ignore_errors);
  XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
  int damage_error_base;
  if (!XDamageQueryExtension(dpy, &damage_event_base, &damage_error_base))
    die("the X server has no DAMAGE extension");
  XSync(dpy, True);

  const double started = now_ms();
  child = fork();
  if (child < 0) die("fork");
  if (child == 0) {
    execvp(program[0], program);
    _exit(127);
  }
  double mapped_at, drawn_at;
  const Window main_window = wait_for_frame(20000, &mapped_at, &drawn_at);
  if (main_window == None) die("no window drawn within 20 s");
  printf("mapped_ms=%.1f startup_ms=%.1f", mapped_at - started, drawn_at - started);

  long rss, hwm;
  if (!quick) {
    usleep(500000);
    read_memory(&rss, &hwm);
    printf(" idle_rss_kb=%ld peak_rss_kb=%ld", rss, hwm);
    /* And 3 s after the first frame: what an idle program keeps. */
    usleep(2500000);
    read_memory(&rss, &hwm);
    printf(" idle3_rss_kb=%ld", rss);
  } else if (text != NULL || click_x >= 0 || dict_x >= 0) {
    usleep(500000); /* the program settles before it is used */
  }

  if (text != NULL) {
    /* Keys go where the pointer is (no window manager): park it on the window. */
    click_at(main_window, 2, 2);
    type_text(text);
    usleep(200000);
  }
  if (click_x >= 0) {
    click_at(main_window, click_x, click_y);
    const double clicked = now_ms();
    double box_mapped, box_drawn;
    if (wait_for_frame(10000, &box_mapped, &box_drawn) == None)
      die("no dialog drawn within 10 s of the click");
    printf(" click_mapped_ms=%.1f click_ms=%.1f", box_mapped - clicked, box_drawn - clicked);
  }
  if (dict_x >= 0) {
    const int before = recording_streams();
    click_at(main_window, dict_x, dict_y);
    const double clicked = now_ms();
    double listening = -1;
    while (now_ms() - clicked < 10000) {
      if (recording_streams() > before) {
        listening = now_ms() - clicked;
        break;
      }
      usleep(5000);
    }
    if (listening < 0) die("no recording stream within 10 s of the click");
    usleep(1000000);
    read_memory(&rss, &hwm);
    printf(" listening_ms=%.1f dictation_rss_kb=%ld dictation_peak_rss_kb=%ld", listening, rss,
           hwm);
  }
  printf("\n");
  fflush(stdout);
  for (int i = 0; i < borrowed_count; ++i) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(dpy, borrowed[i], 2, none, 1);
  }
  XSync(dpy, False);
  kill(child, SIGTERM);
  for (int n = 0; n < 100 && waitpid(child, NULL, WNOHANG) == 0; ++n) usleep(20000);
  if (waitpid(child, NULL, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
  }
  XCloseDisplay(dpy);
  return 0;
}
