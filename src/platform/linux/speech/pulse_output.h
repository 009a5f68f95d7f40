// Speech's way to the speakers: a PulseAudio playback stream (libpulse-simple),
// open only while there is speech to play, so an idle program keeps no sink
// awake.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/linux/loading/pulse_simple_api.h"

class LinuxLibraries;

namespace espeak_speech {

// Playback starts once this much audio is with the server, so a reply is
// heard soon after it is asked for...
constexpr int kStartAfterMs = 20;
// ...and the server may hold this much ahead, so a busy machine that keeps
// the speech thread waiting does not break the reply up. Dropping a voice
// still silences it at once: its stream is closed.
constexpr int kBufferAheadMs = 300;

// A mono signed 16 bit playback stream, closed with its owner or by close().
class PlaybackStream {
 public:
  PlaybackStream() = default;  // closed
  // Opens a stream at the rate, loading libpulse-simple at the first one;
  // stays closed when there is no audio server now (or no libpulse-simple).
  PlaybackStream(LinuxLibraries& libraries, int rate);
  ~PlaybackStream() { close(); }
  PlaybackStream(PlaybackStream&& other) noexcept;
  PlaybackStream& operator=(PlaybackStream&& other) noexcept;

  bool isOpen() const { return stream_ != nullptr; }
  void close();

  // Hands the samples to the server, waiting while it holds as much as it may
  // ahead; false when the server has gone away. The stream must be open.
  bool write(const std::int16_t* samples, std::size_t count);
  // Waits until the server has played all that was written; false when it
  // has gone away. The stream must be open.
  bool drain();

 private:
  const PulseSimpleApi* pulse_ = nullptr;
  pa_simple* stream_ = nullptr;
};

}  // namespace espeak_speech
