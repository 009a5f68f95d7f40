// DictationEngine over SAPI: a shared or in-process recognizer with general
// dictation, whose events arrive as WM_APP on 语音识别1's hidden window.
#include "platform/win32/dictation/dictation_engine.h"

#include <new>
#include <string>

#include "platform/win32/dictation/recognition_events.h"
#include "platform/win32/handles.h"
#include "platform/win32/sapi/tokens.h"

namespace {

// The engines by their exact descriptions, for language 0 and 1.
const char* const kEngineDescriptions[] = {
    "Microsoft Simplified Chinese Recognizer v5.1",
    "Microsoft English Recognizer v5.1",
};

// Recognition and adaptation, with SAPI's two flag-check bits 30 and 33.
constexpr ULONGLONG kRecognitionEvents = 0x0000804240000000ULL;

// The default audio input, or null when there is none or it cannot be made:
// dictation then starts without one.
ComPtr<ISpAudio> defaultAudioInput(SapiObjectFactory create) {
  ComPtr<ISpAudio> audio;
  ComPtr<ISpObjectTokenCategory> category;
  CoTaskMemText tokenId;
  ComPtr<ISpObjectToken> token;
  HRESULT hr = create(CLSID_SpObjectTokenCategory, IID_ISpObjectTokenCategory, category.putVoid());
  if (SUCCEEDED(hr)) hr = category->SetId(SPCAT_AUDIOIN, TRUE);
  if (SUCCEEDED(hr)) hr = category->GetDefaultTokenId(tokenId.put());
  if (SUCCEEDED(hr)) hr = create(CLSID_SpObjectToken, IID_ISpObjectToken, token.putVoid());
  if (SUCCEEDED(hr)) hr = token->SetId(nullptr, tokenId.get(), FALSE);
  if (SUCCEEDED(hr))
    hr = token->CreateInstance(nullptr, kAnyServerContext, IID_ISpAudio, audio.putVoid());
  if (FAILED(hr)) audio.reset();
  return audio;
}

}  // namespace

class SapiDictationSession final : public DictationSession {
 public:
  SapiDictationSession(SapiDictationEngine& engine, RecognitionSink& sink)
      : engine_(engine), sink_(sink), create_(engine.create_) {}
  ~SapiDictationSession() override {
    clear();
    deactivate();
  }
  SapiDictationSession(const SapiDictationSession&) = delete;
  SapiDictationSession& operator=(const SapiDictationSession&) = delete;

  bool begin(int language, int engineKind) {
    const CLSID& recognizerClass =
        engineKind == 0 ? CLSID_SpSharedRecognizer : CLSID_SpInprocRecognizer;
    if (FAILED(create_(recognizerClass, IID_ISpRecognizer, recognizer_.putVoid()))) {
      recognizer_.reset();
      return false;
    }
    HRESULT hr = chooseEngine(kEngineDescriptions[language]);
    if (SUCCEEDED(hr)) hr = recognizer_->CreateRecoContext(context_.put());
    if (SUCCEEDED(hr))
      hr = context_->SetNotifyWindowMessage(engine_.window_.handle(), WM_APP, 0, 0);
    if (SUCCEEDED(hr)) hr = context_->SetInterest(kRecognitionEvents, kRecognitionEvents);
    if (SUCCEEDED(hr)) {
      ComPtr<ISpAudio> audio = defaultAudioInput(create_);
      recognizer_->SetInput(audio.get(), TRUE);  // without audio the state change below decides
      hr = recognizer_->SetRecoState(SPRST_ACTIVE);
    }
    if (SUCCEEDED(hr)) hr = context_->CreateGrammar(0, grammar_.put());
    if (SUCCEEDED(hr)) hr = grammar_->LoadDictation(nullptr, SPLO_STATIC);
    if (SUCCEEDED(hr)) hr = grammar_->SetDictationState(SPRS_ACTIVE);
    if (FAILED(hr)) {
      clear();
      return false;
    }
    engine_.active_ = this;
    engine_.window_.setMessageHandler(&engine_);
    return true;
  }

  bool showUserTraining() override {
    if (!recognizer_) return false;
    const HWND owner = GetParent(engine_.window_.handle());  // MainWindow
    return SUCCEEDED(recognizer_->DisplayUI(owner, nullptr, SPDUI_UserTraining, nullptr, 0));
  }

  void stop() override {
    if (context_) context_->Pause(0);
    clear();
    deactivate();
  }

  ISpEventSource* events() const { return context_.get(); }
  RecognitionSink& sink() const { return sink_; }

 private:
  // Over the whole listing: when several engines carry the description, the
  // last one is used; when none does, the recognizer keeps its own.
  HRESULT chooseEngine(const std::string& description) {
    ComPtr<IEnumSpObjectTokens> tokens;
    const HRESULT hr = listCategoryTokens(SPCAT_RECOGNIZERS, nullptr, nullptr, tokens, create_);
    if (FAILED(hr)) return hr;
    forEachTokenDescribedExactly(
        tokens.get(), userInterfaceLanguage(), description,
        [this](ISpObjectToken* token) { recognizer_->SetRecognizer(token); });
    return S_OK;
  }

  // WM_APP from now on goes to the default window procedure.
  void deactivate() {
    if (engine_.active_ != this) return;
    engine_.active_ = nullptr;
    engine_.window_.setMessageHandler(nullptr);
  }

  void clear() {
    grammar_.reset();
    context_.reset();
    recognizer_.reset();
  }

  ComApartment apartment_;  // first in, last out: outlives the engine objects
  SapiDictationEngine& engine_;
  RecognitionSink& sink_;
  SapiObjectFactory create_;
  ComPtr<ISpRecognizer> recognizer_;
  ComPtr<ISpRecoContext> context_;
  ComPtr<ISpRecoGrammar> grammar_;
};

bool SapiDictationEngine::onRecognitionMessage(UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != WM_APP) return false;
  if (active_ != nullptr) {
    // The sink outlives the session: it is 语音识别1 itself.
    drainRecognitionEvents([this] { return active_ != nullptr ? active_->events() : nullptr; },
                           active_->sink());
  }
  *result = 1;
  return true;
}

DictationSession* SapiDictationEngine::start(int language, int engineKind, RecognitionSink& sink) {
  if (language < 0 || language > 1 || engineKind < 0 || engineKind > 1) return nullptr;
  if (active_ != nullptr) return nullptr;  // the window has room for one
  auto* session = new (std::nothrow) SapiDictationSession(*this, sink);
  if (session == nullptr) return nullptr;
  if (!session->begin(language, engineKind)) {
    delete session;
    return nullptr;
  }
  return session;
}
