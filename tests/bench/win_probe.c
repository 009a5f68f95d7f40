/* One measured run of a Win32 program, from inside the same Windows (Wine):
 * when its main window is visible and painted, its working set once idle,
 * and optionally how long a click on its 确定 button takes to bring up a
 * painted message box.
 *
 *   win_probe [--type] [--click] PROGRAM.exe [ARGUMENT]
 *
 * --type puts 你的名字是 into the window's edit box first. Prints one line of
 * key=value pairs (milliseconds, KiB). "Painted" means visible with no
 * update region left: its first WM_PAINT has been handled. */
#include <windows.h>
/* after windows.h, which it needs */
#include <psapi.h>
#include <stdio.h>
#include <wchar.h>

static LARGE_INTEGER frequency;
static PROCESS_INFORMATION process;

static double now_ms(void) {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

static void finish(int status) {
  if (process.hProcess != NULL) {
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 5000);
  }
  fflush(stdout);
  ExitProcess((UINT)status);
}

static void die(const char* what) {
  fprintf(stderr, "win_probe: %s\n", what);
  finish(2);
}

typedef struct {
  DWORD pid;
  const wchar_t* class_name; /* NULL: any */
  HWND found;
} Search;

static BOOL CALLBACK match_window(HWND hwnd, LPARAM lparam) {
  Search* search = (Search*)lparam;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid || !IsWindowVisible(hwnd)) return TRUE;
  if (search->class_name != NULL) {
    wchar_t name[64];
    GetClassNameW(hwnd, name, 64);
    if (wcscmp(name, search->class_name) != 0) return TRUE;
  }
  search->found = hwnd;
  return FALSE;
}

/* Polls for a visible top-level window of the process, then for it to be
 * painted; both moments in *visible_at and *painted_at. */
static HWND wait_for_window(const wchar_t* class_name, double timeout_ms, double* visible_at,
                            double* painted_at) {
  const double until = now_ms() + timeout_ms;
  HWND found = NULL;
  while (now_ms() < until) {
    const double t = now_ms();
    if (found == NULL) {
      Search search = {process.dwProcessId, class_name, NULL};
      EnumWindows(match_window, (LPARAM)&search);
      if (search.found != NULL) {
        found = search.found;
        *visible_at = t;
      }
    }
    if (found != NULL && !GetUpdateRect(found, NULL, FALSE)) {
      *painted_at = t;
      return found;
    }
    Sleep(1);
  }
  return NULL;
}

static void click_centre(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  INPUT inputs[3];
  ZeroMemory(inputs, sizeof inputs);
  for (int i = 0; i < 3; ++i) inputs[i].type = INPUT_MOUSE;
  inputs[0].mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  inputs[0].mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &inputs[0], sizeof(INPUT));
  Sleep(50);
  SendInput(2, &inputs[1], sizeof(INPUT));
}

int wmain(int argc, wchar_t** argv) {
  int type = 0, click = 0, i = 1;
  for (; i < argc && argv[i][0] == L'-'; ++i) {
    if (wcscmp(argv[i], L"--type") == 0)
      type = 1;
    else if (wcscmp(argv[i], L"--click") == 0)
      click = 1;
    else
      die("usage: win_probe [--type] [--click] PROGRAM.exe [ARGUMENT]");
  }
  if (i >= argc) die("no program");
  wchar_t command_line[1024];
  _snwprintf(command_line, 1024, L"\"%ls\"%ls%ls", argv[i], i + 1 < argc ? L" " : L"",
             i + 1 < argc ? argv[i + 1] : L"");
  command_line[1023] = 0;
  QueryPerformanceFrequency(&frequency);

  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  const double started = now_ms();
  if (!CreateProcessW(argv[i], command_line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
    die("cannot start the program");
  double visible_at = 0, painted_at = 0;
  const HWND main_window = wait_for_window(NULL, 20000, &visible_at, &painted_at);
  if (main_window == NULL) die("no window within 20 s");
  printf("visible_ms=%.1f startup_ms=%.1f", visible_at - started, painted_at - started);

  Sleep(500);
  PROCESS_MEMORY_COUNTERS memory;
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
    printf(" idle_ws_kb=%lu peak_ws_kb=%lu", (unsigned long)(memory.WorkingSetSize / 1024),
           (unsigned long)(memory.PeakWorkingSetSize / 1024));

  if (type) {
    HWND edit = FindWindowExW(main_window, NULL, L"Edit", NULL);
    if (edit == NULL) die("no edit box");
    SendMessageW(edit, WM_SETTEXT, 0, (LPARAM)L"\u4f60\u7684\u540d\u5b57\u662f");
  }
  if (click) {
    HWND button = FindWindowExW(main_window, NULL, L"Button", L"\u786e\u5b9a");
    if (button == NULL) die("no 确定 button");
    click_centre(button);
    const double clicked = now_ms();
    double box_visible = 0, box_painted = 0;
    if (wait_for_window(L"#32770", 10000, &box_visible, &box_painted) == NULL)
      die("no message box within 10 s of the click");
    printf(" click_visible_ms=%.1f click_ms=%.1f", box_visible - clicked, box_painted - clicked);
  }
  printf("\n");
  finish(0);
  return 0;
}
