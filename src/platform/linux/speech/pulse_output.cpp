/*
 * Holds one PulseAudio simple playback stream for replies: mono, signed 16-bit little-endian, at
 * the engine's rate, with its buffer sized in milliseconds. Moving hands the stream over, and
 * close frees it. Writes block until PulseAudio accepts the samples.
 */
#include "platform/linux/speech/pulse_output.h"

#include <utility>

#include "platform/linux/loading/linux_libraries.h"

namespace espeak_speech {

PlaybackStream::PlaybackStream(LinuxLibraries& libraries, int rate)
    : pulse_(libraries.pulseSimple()) {
  // Without libpulse-simple, no stream is opened.
  if (pulse_ == nullptr) return;
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_S16LE;
  sampleFormat.rate = static_cast<std::uint32_t>(rate);
  sampleFormat.channels = 1;
  pa_buffer_attr attr{};
  // The value -1 leaves maxlength, minreq and fragsize to PulseAudio's defaults.
  attr.maxlength = static_cast<std::uint32_t>(-1);
  // Milliseconds to bytes: at 22050 Hz, 100 ms is 2205 samples, which is 4410 bytes.
  const auto bytesFor = [rate](int ms) {
    return static_cast<std::uint32_t>(rate * ms / 1000) *
           static_cast<std::uint32_t>(sizeof(std::int16_t));
  };
  attr.tlength = bytesFor(kBufferAheadMs);
  // Playback starts only once this much is buffered.
  attr.prebuf = bytesFor(kStartAfterMs);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  stream_ = pulse_->pa_simple_new(nullptr, "Qiduo", PA_STREAM_PLAYBACK, nullptr, "reply",
                                  &sampleFormat, nullptr, &attr, &error);
}

// The source is left with no stream, so its close does nothing.
PlaybackStream::PlaybackStream(PlaybackStream&& other) noexcept
    : pulse_(other.pulse_), stream_(std::exchange(other.stream_, nullptr)) {}

PlaybackStream& PlaybackStream::operator=(PlaybackStream&& other) noexcept {
  if (this != &other) {
    // The stream held now is freed before the other's is taken.
    close();
    pulse_ = other.pulse_;
    stream_ = std::exchange(other.stream_, nullptr);
  }
  return *this;
}

void PlaybackStream::close() {
  if (stream_ != nullptr) pulse_->pa_simple_free(std::exchange(stream_, nullptr));
}

bool PlaybackStream::write(const std::int16_t* samples, std::size_t count) {
  int error = 0;
  // The count is in samples and is turned into bytes here; a negative result means failure.
  return pulse_->pa_simple_write(stream_, samples, count * sizeof(std::int16_t), &error) >= 0;
}

bool PlaybackStream::drain() {
  int error = 0;
  // Blocks until everything written has been played.
  return pulse_->pa_simple_drain(stream_, &error) >= 0;
}

}  // namespace espeak_speech
