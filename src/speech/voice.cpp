#include "speech/voice.h"

#include <cstring>

#include "base/fatal_error.h"
#include "base/platform_services.h"
#include "base/program_heap.h"
#include "base/speech_synthesizer.h"

namespace {

Voice* gVoiceSlot = nullptr;

constexpr int kPlainText = 0;

}  // namespace

Voice* programVoice() { return gVoiceSlot; }

void CreateVoice() {
  void* storage = allocateFromProgramHeap(sizeof(Voice));
  if (storage == nullptr) reportAllocationFailure(sizeof(Voice));
  gVoiceSlot = static_cast<Voice*>(storage);
  std::memset(gVoiceSlot, 0, sizeof(Voice));
  construct(*gVoiceSlot);
}

void ReleaseVoice() {
  if (gVoiceSlot == nullptr) return;
  release(*gVoiceSlot);
  releaseToProgramHeap(gVoiceSlot);
  gVoiceSlot = nullptr;
}

void OnMainWindowCreated() {
  if (gVoiceSlot != nullptr) reset(*gVoiceSlot);
}

void construct(Voice& voice) {
  if (voice.binding != nullptr) return;
  void* storage = allocateFromProgramHeap(sizeof(VoiceBinding));
  if (storage == nullptr) return;  // stays Empty, silently
  auto* binding = static_cast<VoiceBinding*>(storage);
  binding->engineVoice = nullptr;
  binding->notificationTarget = nullptr;
  voice.binding = binding;

  SpeechSynthesizer* synthesizer = platformServices().synthesizer;
  EngineVoice* engineVoice = synthesizer != nullptr ? synthesizer->createEngineVoice() : nullptr;
  if (engineVoice == nullptr) {
    releaseToProgramHeap(binding);
    voice.binding = nullptr;
    return;
  }
  binding->engineVoice = engineVoice;
}

void reset(Voice& voice) {
  release(voice);
  construct(voice);
}

bool speak(Voice& voice, int mode, TextValue text) {
  if (voice.binding == nullptr || voice.binding->engineVoice == nullptr) return false;
  // Plain text is the only mode provided: file (1), markup (2) and silent (3)
  // are refused like any number outside 0..3.
  if (mode != kPlainText) return false;
  return voice.binding->engineVoice->speakAsync(text);
}

void release(Voice& voice) {
  VoiceBinding* binding = voice.binding;
  if (binding == nullptr) return;
  EngineVoice* engineVoice = binding->engineVoice;
  binding->engineVoice = nullptr;
  if (engineVoice != nullptr) {
    SpeechSynthesizer* synthesizer = platformServices().synthesizer;
    if (synthesizer != nullptr) synthesizer->destroyEngineVoice(engineVoice);
  }
  releaseToProgramHeap(binding);
  voice.binding = nullptr;
}
