#include "platform/linux/speech/pulse_output.h"

#include <cstdint>

namespace espeak_speech {

pa_simple* openStream(int rate) {
  const PulseSimpleApi* pulse = pulseSimpleApi();
  if (pulse == nullptr) return nullptr;
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_S16LE;
  sampleFormat.rate = static_cast<std::uint32_t>(rate);
  sampleFormat.channels = 1;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  const auto bytesFor = [rate](int ms) {
    return static_cast<std::uint32_t>(rate * ms / 1000) *
           static_cast<std::uint32_t>(sizeof(std::int16_t));
  };
  attr.tlength = bytesFor(kBufferAheadMs);
  attr.prebuf = bytesFor(kStartAfterMs);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  return pulse->pa_simple_new(nullptr, "Qiduo", PA_STREAM_PLAYBACK, nullptr, "reply", &sampleFormat,
                              nullptr, &attr, &error);
}

void closeStream(pa_simple* stream) { pulseSimpleApi()->pa_simple_free(stream); }

}  // namespace espeak_speech
