// How fast the Linux dictation starts and stops, through the recognition
// control as 按钮2 drives it: startRecognition to its return (the recording
// stream is open then), and stopRecognition to its return, both while the
// model is still loading and once it listens. Run by ./bench inside a
// private PulseAudio (its default source is the null sink's monitor).
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "base/platform_services.h"
#include "base/window_system.h"
#include "platform/linux/dictation/linux_dictation.h"
#include "platform/linux/loading/linux_libraries.h"
#include "speech/recognition_control.h"
#include "support/standing_window.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr std::uint32_t kWindow = 1;
constexpr std::uint32_t kControl = 2;

double millisecondsSince(Steady::time_point begin) {
  return std::chrono::duration<double, std::milli>(Steady::now() - begin).count();
}

// Only the window's existence matters to the control.
constexpr ControlDescription kControls[] = {
    {kControl,
     "语音识别1",
     ControlKind::kSpeechRecognition,
     {0, 0, 1, 1},
     nullptr,
     false,
     true,
     false},
};
constexpr WindowDescription kWindowDescription = {
    kWindow, "Listening", 0,         0, 100,     100, nullptr, false,
    false,   false,       kControls, 1, nullptr, 0,   nullptr, 0,
};

// Lets the GUI thread's loop run, as the program's would.
void runLoopFor(int milliseconds) {
  const Steady::time_point end = Steady::now() + std::chrono::milliseconds(milliseconds);
  while (Steady::now() < end) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(5000);
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  StandingWindow window(kWindow);
  platformServices().windows = &window;
  // Never destroyed, as the backend's: a worker stopRecognition left to
  // finish on its own may still be loading pocketsphinx with them.
  static auto* const libraries = new LinuxLibraries;
  LinuxDictation dictation{*libraries};
  platformServices().dictation = &dictation;
  createRecognitionControl(kWindowDescription, kControl);

  // Listening for: 50 ms (the model still loading), 2 s (listening).
  for (const int listenMs : {50, 2000}) {
    std::vector<double> starts;
    std::vector<double> stops;
    for (int trial = 0; trial < 10; ++trial) {
      Steady::time_point begin = Steady::now();
      if (!startRecognition(kWindow, kControl, 0, 0)) {
        std::fprintf(stderr, "dictation did not start\n");
        return 1;
      }
      starts.push_back(millisecondsSince(begin));
      runLoopFor(listenMs);
      begin = Steady::now();
      stopRecognition(kWindow, kControl);
      stops.push_back(millisecondsSince(begin));
      runLoopFor(300);  // the worker finishes freeing what it held
    }
    std::printf(
        "dictation, stopped after %d ms: startRecognition median %.1f ms (max %.1f), "
        "stopRecognition median %.1f ms (max %.1f)\n",
        listenMs, median(starts), *std::max_element(starts.begin(), starts.end()), median(stops),
        *std::max_element(stops.begin(), stops.end()));
  }
  destroyRecognitionControl(kWindow, kControl);
  return 0;
}
