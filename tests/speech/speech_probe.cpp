// Drives the Linux speech backend for the audio tests:
//   say [--exit-while-speaking] [--in-process|--as-program] TEXT...
//                                        speak each UTF-8 text through the program's
//                                        Voice, wait until it is played (or, with
//                                        --exit-while-speaking, return from main
//                                        300 ms after the sink "speaker" first
//                                        carries sound);
//                                        --in-process: as without an option, the
//                                        start-up check on a thread of this process;
//                                        --as-program: the start-up check begun as
//                                        the platform is installed, and the first
//                                        text spoken as soon as a notice shown is
//                                        dismissed (before its warm-up of the engine)
//   capture TEXT OUT.raw [TEXT OUT.raw]... the samples the program plays for each TEXT,
//                                        synthesised one after the other as the
//                                        speech thread does (espeak-ng's voice carries
//                                        some state from one text to the next)
//   match RECORDING.raw REFERENCE.raw... for each reference: the best normalised
//                                        cross-correlation with the recording and where
//   edges REFERENCE.raw COUNT HEAD.raw TAIL.raw
//                                        the first and the last COUNT samples of what
//                                        is heard in REFERENCE (leading and trailing
//                                        silence left out); prints where HEAD and
//                                        TAIL start in REFERENCE
// Raw files are mono signed 16-bit little endian at the engine's rate.
#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/platform_services.h"
#include "base/text_encoding.h"
#include "platform/linux/loading/pulse_simple_api.h"
#include "platform/linux/speech/inspection.h"
#include "process_speech.h"
#include "speech/voice.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Waits until the monitor of the sink "speaker" carries sound, that is until
// a reply is being played; false when none comes within the timeout or there
// is no such sink.
bool waitUntilHeard(std::chrono::milliseconds timeout) {
  constexpr int kRate = 22050;
  constexpr std::int16_t kLoud = 200;
  const PulseSimpleApi* pulse = processLibraries().pulseSimple();
  if (pulse == nullptr) return false;
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_S16LE;
  sampleFormat.rate = kRate;
  sampleFormat.channels = 1;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.fragsize = kRate / 200 * 2;  // 5 ms blocks
  int error = 0;
  pa_simple* monitor =
      pulse->pa_simple_new(nullptr, "speech probe", PA_STREAM_RECORD, "speaker.monitor", "listener",
                           &sampleFormat, nullptr, &attr, &error);
  if (monitor == nullptr) return false;
  Samples block(kRate / 200);
  const auto until = std::chrono::steady_clock::now() + timeout;
  bool heard = false;
  while (!heard && std::chrono::steady_clock::now() < until &&
         pulse->pa_simple_read(monitor, block.data(), block.size() * sizeof(std::int16_t),
                               &error) >= 0) {
    heard = std::any_of(block.begin(), block.end(),
                        [](std::int16_t sample) { return sample > kLoud || sample < -kLoud; });
  }
  pulse->pa_simple_free(monitor);
  return heard;
}

int say(int argc, char** argv) {
  bool exitWhileSpeaking = false;
  bool asProgram = false;
  int first = 0;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    if (std::strcmp(argv[first], "--exit-while-speaking") == 0) {
      exitWhileSpeaking = true;
    } else if (std::strcmp(argv[first], "--as-program") == 0) {
      asProgram = true;
    } else if (std::strcmp(argv[first], "--in-process") != 0) {
      std::fprintf(stderr, "unknown option %s\n", argv[first]);
      return 2;
    }
  }
  platformServices().synthesizer = &processSpeech().synthesizer;
  if (asProgram) processSpeech().readinessCheck.start();
  CreateVoice();
  OnMainWindowCreated();  // as at start-up: the engine voice is made twice
  std::printf("voice %s\n", programVoice()->binding != nullptr ? "bound" : "empty");
  for (int i = first; i < argc; ++i) {
    const std::string gbk = utf8ToGbk(argv[i]);
    std::printf("speak %s\n", speak(*programVoice(), 0, gbk.c_str()) ? "true" : "false");
  }
  std::fflush(stdout);
  if (exitWhileSpeaking) {
    // Timed from the first sound, not from speak: a slow speech thread (a
    // sanitized build on a loaded machine) can take longer than the pause to
    // start the reply, which the exit would then barely cut.
    if (!waitUntilHeard(std::chrono::seconds(5))) {
      std::printf("not heard within 5 s\n");
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  } else if (!espeak_speech::waitUntilQuiet(processSpeech(), std::chrono::seconds(30))) {
    std::printf("still speaking after 30 s\n");
    return 1;
  }
  ReleaseVoice();
  return 0;
}

int captureOne(const char* text, const char* path) {
  const std::string gbk = utf8ToGbk(text);
  const Samples samples = espeak_speech::synthesize(processSpeech(), gbk.c_str());
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  const std::size_t written =
      std::fwrite(samples.data(), sizeof(std::int16_t), samples.size(), out);
  const bool closed = std::fclose(out) == 0;
  std::printf("%zu samples at %d Hz\n", samples.size(), espeak_speech::sampleRate(processSpeech()));
  return samples.empty() || written != samples.size() || !closed ? 1 : 0;
}

int capture(int argc, char** argv) {
  for (int i = 0; i + 1 < argc; i += 2) {
    if (captureOne(argv[i], argv[i + 1]) != 0) return 1;
  }
  return 0;
}

Samples readRaw(const char* path) {
  Samples samples;
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return samples;
  std::int16_t block[4096];
  std::size_t count = 0;
  while ((count = std::fread(block, sizeof block[0], 4096, in)) > 0)
    samples.insert(samples.end(), block, block + count);
  std::fclose(in);
  return samples;
}

using Complex = std::complex<double>;

void fft(std::vector<Complex>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  const double pi = 3.14159265358979323846;
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const double angle = 2 * pi / static_cast<double>(length) * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += length) {
      Complex w(1);
      for (std::size_t k = 0; k < length / 2; ++k, w *= step) {
        const Complex u = a[i + k];
        const Complex v = a[i + k + length / 2] * w;
        a[i + k] = u + v;
        a[i + k + length / 2] = u - v;
      }
    }
  }
  if (inverse) {
    for (Complex& x : a) x /= static_cast<double>(n);
  }
}

// Best normalised cross-correlation of the reference against every stretch
// of the recording, the reference allowed to hang over either end (the
// overhang counts as silence). Result: correlation and the offset in samples.
std::pair<double, long> bestMatch(const Samples& recording, const Samples& reference) {
  const std::size_t m = reference.size();
  const std::size_t padded = recording.size() + 2 * m;
  std::vector<double> signal(padded, 0.0);
  for (std::size_t i = 0; i < recording.size(); ++i) signal[m + i] = recording[i];
  std::size_t n = 1;
  while (n < padded + m) n <<= 1;
  std::vector<Complex> a(n), b(n);
  for (std::size_t i = 0; i < padded; ++i) a[i] = signal[i];
  for (std::size_t i = 0; i < m; ++i) b[i] = reference[i];
  fft(a, false);
  fft(b, false);
  for (std::size_t i = 0; i < n; ++i) a[i] *= std::conj(b[i]);
  fft(a, true);
  double referenceEnergy = 0;
  for (std::int16_t s : reference) referenceEnergy += static_cast<double>(s) * s;
  std::vector<double> energy(padded + 1, 0.0);  // prefix sums of the squared signal
  for (std::size_t i = 0; i < padded; ++i) energy[i + 1] = energy[i] + signal[i] * signal[i];
  double best = 0;
  long bestOffset = 0;
  for (std::size_t lag = 0; lag + m <= padded; ++lag) {
    const double segmentEnergy = energy[lag + m] - energy[lag];
    if (segmentEnergy <= 0 || referenceEnergy <= 0) continue;
    const double score = a[lag].real() / std::sqrt(segmentEnergy * referenceEnergy);
    if (score > best) {
      best = score;
      bestOffset = static_cast<long>(lag) - static_cast<long>(m);
    }
  }
  return {best, bestOffset};
}

int match(int argc, char** argv) {
  if (argc < 2) return 2;
  const Samples recording = readRaw(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const Samples reference = readRaw(argv[i]);
    const auto [score, offset] = bestMatch(recording, reference);
    // reference, correlation, start and length in samples
    std::printf("%s %.4f %ld %zu\n", argv[i], score, offset, reference.size());
  }
  return 0;
}

bool writeRaw(const char* path, const std::int16_t* samples, std::size_t count) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  const std::size_t written = std::fwrite(samples, sizeof(std::int16_t), count, out);
  return std::fclose(out) == 0 && written == count;
}

int edges(char** argv) {
  const Samples reference = readRaw(argv[0]);
  const std::size_t count = std::strtoul(argv[1], nullptr, 10);
  // Louder than the dither of silence: where the voice is heard.
  const auto heard = [](std::int16_t sample) { return sample > 100 || sample < -100; };
  const auto first = std::find_if(reference.begin(), reference.end(), heard);
  const auto last = std::find_if(reference.rbegin(), reference.rend(), heard);
  if (first == reference.end() || count == 0) return 1;
  const auto begin = static_cast<std::size_t>(first - reference.begin());
  const auto end = reference.size() - static_cast<std::size_t>(last - reference.rbegin());
  if (end - begin < count) return 1;
  if (!writeRaw(argv[2], reference.data() + begin, count) ||
      !writeRaw(argv[3], reference.data() + end - count, count)) {
    return 1;
  }
  std::printf("%zu %zu\n", begin, end - count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "say") == 0) return say(argc - 2, argv + 2);
  if (argc >= 4 && argc % 2 == 0 && std::strcmp(argv[1], "capture") == 0)
    return capture(argc - 2, argv + 2);
  if (argc >= 4 && std::strcmp(argv[1], "match") == 0) return match(argc - 2, argv + 2);
  if (argc == 6 && std::strcmp(argv[1], "edges") == 0) return edges(argv + 2);
  std::fprintf(stderr, "usage: speech_probe say|capture|match|edges ...\n");
  return 2;
}
