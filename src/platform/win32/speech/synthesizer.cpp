// SpeechSynthesizer over SAPI's ISpVoice: one COM initialisation and one
// engine voice per EngineVoice, the first Chinese voice of the listing chosen.
#include "platform/win32/speech/synthesizer.h"

#include <new>
#include <string>

#include "base/text_encoding.h"
#include "platform/win32/handles.h"
#include "platform/win32/sapi/tokens.h"
#include "platform/win32/speech/voice_choice.h"

namespace {

// Start and end of input stream, with SAPI's two flag-check bits 30 and 33.
constexpr ULONGLONG kVoiceEvents = 0x0000000240000006ULL;

// The program forwards no speech notifications: SAPI's events stay queued
// in the engine voice.
void __stdcall onVoiceNotification(WPARAM, LPARAM) {}

class SapiEngineVoice final : public EngineVoice {
 public:
  explicit SapiEngineVoice(SapiObjectFactory factory) : create_(factory) {}

  bool bind() {
    if (FAILED(create_(CLSID_SpVoice, IID_ISpVoice, voice_.putVoid()))) {
      return false;
    }
    // Each set-up step may fail without harm: the voice still speaks.
    voice_->SetInterest(kVoiceEvents, kVoiceEvents);
    voice_->SetNotifyCallbackFunction(&onVoiceNotification, reinterpret_cast<WPARAM>(this), 0);
    selectChineseVoice();
    return true;
  }

  bool speakAsync(TextValue text) override {
    // A null text is spoken as a null string, which SAPI takes as nothing.
    const std::u16string wide = text != nullptr ? gbkToUtf16(text) : std::u16string();
    const BString string(text != nullptr ? reinterpret_cast<const OLECHAR*>(wide.c_str())
                                         : nullptr);
    if (text != nullptr && !string) return false;
    // SPF_ASYNC alone: queued behind what is still being spoken, nothing purged.
    return SUCCEEDED(voice_->Speak(string.get(), SPF_ASYNC, nullptr));
  }

 private:
  void selectChineseVoice() {
    ComPtr<IEnumSpObjectTokens> tokens;
    if (FAILED(listCategoryTokens(SPCAT_VOICES, L"", L"", tokens, create_)))
      return;  // default voice
    ComPtr<ISpObjectToken> chosen = chineseVoiceToken(tokens.get(), userInterfaceLanguage());
    if (chosen) voice_->SetVoice(chosen.get());
  }

  ComApartment apartment_;  // first in, last out: outlives the voice
  SapiObjectFactory create_;
  ComPtr<ISpVoice> voice_;
};

}  // namespace

EngineVoice* SapiSpeechSynthesizer::createEngineVoice() {
  auto* voice = new (std::nothrow) SapiEngineVoice(create_);
  if (voice == nullptr) return nullptr;
  if (!voice->bind()) {
    delete voice;  // its COM initialisation goes with it
    return nullptr;
  }
  return voice;
}

void SapiSpeechSynthesizer::destroyEngineVoice(EngineVoice* voice) { delete voice; }
