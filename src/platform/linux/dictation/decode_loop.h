// Dictation with pocketsphinx: one decoder turns 16 kHz mono 16-bit audio
// into utterances, whatever the audio comes from (the PulseAudio source
// while dictating, a recording in the tests).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/linux/dictation/acoustic_models.h"

class LinuxLibraries;
struct ps_decoder_s;
struct PocketsphinxApi;

constexpr int kDictationSampleRate = 16000;

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Blocks until up to `count` samples are there. Returns how many were read,
  // 0 at the end of the audio, -1 when the source failed.
  virtual long read(std::int16_t* samples, std::size_t count) = 0;
};

// A loaded decoder; empty when pocketsphinx or the model could not be loaded
// (~0.5 s and ~100 MB for en-us, so it is loaded off the GUI thread; the
// first decoder also loads pocketsphinx, with the libraries given).
class Decoder {
 public:
  Decoder(LinuxLibraries& libraries, const AcousticModel& model);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  bool loaded() const { return decoder_ != nullptr; }

  // Starts an utterance, first dropping one a stopped loop left open.
  bool beginUtterance();
  void process(const std::int16_t* samples, std::size_t count);
  // Whether the decoder hears speech at the end of what it was given.
  bool inSpeech() const;
  // Ends the utterance; what was said, UTF-8, empty when nothing was.
  std::string endUtterance();

 private:
  const PocketsphinxApi* api_;
  ps_decoder_s* decoder_ = nullptr;
  bool open_ = false;
};

// Feeds the source to the decoder until the source ends or fails or `stop`
// is set. Each utterance the decoder closes on a pause, and the one still
// open when the audio ends, goes to `onUtterance` as UTF-8; empty hypotheses
// are dropped. Stopped or failed, the half-heard utterance is left open
// unsearched (its final search alone can take 100 ms).
void decodeUtterances(Decoder& decoder, AudioSource& source, const std::atomic<bool>& stop,
                      const std::function<void(const std::string&)>& onUtterance);
