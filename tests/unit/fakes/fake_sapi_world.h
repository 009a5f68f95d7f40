// An engine voice, a recognizer with its context and dictation grammar,
// token categories and an audio token, for the SAPI backends' unit tests. Every call the engine
// makes is written to one journal, with its arguments; one call, named by `SapiWorld::failing`,
// answers E_FAIL. Each object notes in the journal when the engine lets go of its last reference
// ("release context").
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "fakes/fake_sapi.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace fakes {

// Declared ahead because every journaled fake keeps a reference to the world, while the world
// holds those fakes as members and so can only be defined after them.
struct SapiWorld;

// Formats a 64-bit mask as 0x and sixteen zero-padded upper-case hex digits, so journal lines have
// one fixed spelling: 1 becomes 0x0000000000000001. The 18 characters and the terminator fit in 24
// bytes.
inline std::string hex64(ULONGLONG value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llX", value);
  return text;
}

// Base of the fakes the engine calls into: each journaled call goes through the shared world,
// which records it and decides its answer, and Release notes when the engine has given back its
// last reference.
template <typename Interface>
class JournaledCom : public FakeCom<Interface> {
 public:
  JournaledCom(SapiWorld& world, const char* name) : world_(world), name_(name) {}
  ULONG STDMETHODCALLTYPE Release() override;
  // Hands out one more reference.
  Interface* share() {
    // Counting before returning means the pointer owns a reference the code under test must
    // Release; one left unreleased keeps references above 1, and no release line is journaled.
    this->AddRef();
    return this;
  }

 protected:
  // Forwards to SapiWorld::answer, defined once the world is complete, so every fake shares one
  // journal and one failure rule.
  HRESULT answer(const std::string& call);
  SapiWorld& world_;

 private:
  // Null means Release never journals; FakeCategory passes null.
  const char* name_;
};

// The dictation grammar that every CreateGrammar on the context hands out; only LoadDictation and
// SetDictationState reach the journal.
class FakeRecoGrammar : public JournaledCom<ISpRecoGrammar> {
 public:
  explicit FakeRecoGrammar(SapiWorld& world) : JournaledCom(world, "grammar") {}
  HRESULT STDMETHODCALLTYPE LoadDictation(LPCWSTR topic, SPLOADOPTIONS options) override {
    // Journals only whether a topic was given, plus the option as a number: a null topic with
    // option 0 gives "LoadDictation null 0".
    return answer(std::string("LoadDictation ") + (topic == nullptr ? "null" : "topic") + " " +
                  std::to_string(options));
  }
  HRESULT STDMETHODCALLTYPE SetDictationState(SPRULESTATE state) override {
    // The rule state is journaled as its number, so state 1 gives "SetDictationState 1".
    return answer("SetDictationState " + std::to_string(state));
  }

  // Not used by the engine.
  HRESULT STDMETHODCALLTYPE ResetGrammar(WORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRule(LPCWSTR, DWORD, DWORD, WINBOOL, SPSTATEHANDLE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE ClearRule(SPSTATEHANDLE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateNewState(SPSTATEHANDLE, SPSTATEHANDLE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE AddWordTransition(SPSTATEHANDLE, SPSTATEHANDLE, LPCWSTR, LPCWSTR,
                                              SPGRAMMARWORDTYPE, float,
                                              const SPPROPERTYINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE AddRuleTransition(SPSTATEHANDLE, SPSTATEHANDLE, SPSTATEHANDLE, float,
                                              const SPPROPERTYINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE AddResource(SPSTATEHANDLE, LPCWSTR, LPCWSTR) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGrammarId(ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecoContext(ISpRecoContext**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LoadCmdFromFile(LPCWSTR, SPLOADOPTIONS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LoadCmdFromObject(REFCLSID, LPCWSTR, SPLOADOPTIONS) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE LoadCmdFromResource(HMODULE, LPCWSTR, LPCWSTR, WORD,
                                                SPLOADOPTIONS) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE LoadCmdFromMemory(const SPBINARYGRAMMAR*, SPLOADOPTIONS) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE LoadCmdFromProprietaryGrammar(REFGUID, LPCWSTR, const void*, ULONG,
                                                          SPLOADOPTIONS) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetRuleState(LPCWSTR, void*, SPRULESTATE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRuleIdState(ULONG, SPRULESTATE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnloadDictation() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetWordSequenceData(const WCHAR*, ULONG,
                                                const SPTEXTSELECTIONINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetTextSelection(const SPTEXTSELECTIONINFO*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE IsPronounceable(LPCWSTR, SPWORDPRONOUNCEABLE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetGrammarState(SPGRAMMARSTATE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SaveCmd(IStream*, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGrammarState(SPGRAMMARSTATE*) override { return E_NOTIMPL; }
};

// The recognizer's single context. It holds the grammar and the event queue by value, so repeated
// CreateGrammar calls share one grammar. Event-source calls it does not override fall back to
// UnusedEventSource's E_NOTIMPL.
class FakeRecoContext : public UnusedEventSource<JournaledCom<ISpRecoContext>> {
 public:
  explicit FakeRecoContext(SapiWorld& world)
      : UnusedEventSource(world, "context"), grammar(world) {}
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) override;
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG events, ULONGLONG queued) override {
    // The wanted and queued event masks are journaled in fixed-width hex, so a test spells out the
    // exact bits it expects the engine to ask for.
    return answer("SetInterest " + hex64(events) + " " + hex64(queued));
  }
  HRESULT STDMETHODCALLTYPE CreateGrammar(ULONGLONG id, ISpRecoGrammar** created) override {
    *created = nullptr;
    // Journaled before anything is handed out; on failure the caller's pointer stays null and the
    // grammar gains no reference.
    const HRESULT hr = answer("CreateGrammar " + std::to_string(id));
    if (SUCCEEDED(hr)) *created = grammar.share();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Pause(DWORD flags) override {
    // The flags are journaled in decimal; nothing else about the context changes.
    return answer("Pause " + std::to_string(flags));
  }
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG count, SPEVENT* events, ULONG* fetched) override {
    // Forwarded to the queue, which rejects any count but 1 or a non-null fetched count and
    // answers S_FALSE when empty, so the engine must fetch one event at a time.
    return queue.GetEvents(count, events, fetched);
  }

  // Every CreateGrammar shares this one object, so its reference count tells whether the engine
  // released what it was given.
  FakeRecoGrammar grammar;
  FakeEventQueue queue;  // what GetEvents hands out

  // Not used by the engine.
  HRESULT STDMETHODCALLTYPE GetRecognizer(ISpRecognizer**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStatus(SPRECOCONTEXTSTATUS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMaxAlternates(ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMaxAlternates(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAudioOptions(SPAUDIOOPTIONS, const GUID*,
                                            const WAVEFORMATEX*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetAudioOptions(SPAUDIOOPTIONS*, GUID*, WAVEFORMATEX**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DeserializeResult(const SPSERIALIZEDRESULT*, ISpRecoResult**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Bookmark(SPBOOKMARKOPTIONS, ULONGLONG, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetAdaptationData(LPCWSTR, const ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVoice(ISpVoice*, WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVoice(ISpVoice**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVoicePurgeEvent(ULONGLONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVoicePurgeEvent(ULONGLONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetContextState(SPCONTEXTSTATE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContextState(SPCONTEXTSTATE*) override { return E_NOTIMPL; }
};

// The one recognizer that both recognizer classes create. It owns the context that
// CreateRecoContext shares, and it names engine tokens by their index in the world's listing.
class FakeRecognizer : public JournaledCom<ISpRecognizer> {
 public:
  explicit FakeRecognizer(SapiWorld& world) : JournaledCom(world, "recognizer"), context(world) {}
  HRESULT STDMETHODCALLTYPE SetRecognizer(ISpObjectToken* token) override;
  HRESULT STDMETHODCALLTYPE SetInput(IUnknown* input, WINBOOL allowFormatChanges) override;
  HRESULT STDMETHODCALLTYPE CreateRecoContext(ISpRecoContext** created) override {
    *created = nullptr;
    // On failure nothing is shared and the caller gets null; on success each call adds a reference
    // to the same context.
    const HRESULT hr = answer("CreateRecoContext");
    if (SUCCEEDED(hr)) *created = context.share();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE SetRecoState(SPRECOSTATE state) override {
    // The recognizer state is journaled as its number.
    return answer("SetRecoState " + std::to_string(state));
  }
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND owner, LPCWSTR title, LPCWSTR type, void* extra,
                                      ULONG extraSize) override;

  FakeRecoContext context;

  // Not used by the engine.
  HRESULT STDMETHODCALLTYPE SetPropertyNum(LPCWSTR, LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyNum(LPCWSTR, LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPropertyString(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPropertyString(LPCWSTR, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecognizer(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecoProfile(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRecoProfile(ISpObjectToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsSharedInstance() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRecoState(SPRECOSTATE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStatus(SPRECOGNIZERSTATUS*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFormat(SPSTREAMFORMATTYPE, GUID*, WAVEFORMATEX**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EmulateRecognition(ISpPhrase*) override { return E_NOTIMPL; }
};

// The one voice that every CLSID_SpVoice creation hands out. Interest, callback, token choice and
// speech are journaled; other event-source calls answer E_NOTIMPL.
class FakeVoice : public UnusedEventSource<JournaledCom<ISpVoice>> {
 public:
  explicit FakeVoice(SapiWorld& world) : UnusedEventSource(world, "voice") {}
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG events, ULONGLONG queued) override {
    return answer("SetInterest " + hex64(events) + " " + hex64(queued));
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK* callback, WPARAM wParam,
                                                      LPARAM lParam) override {
    // Journals only whether a callback and a nonzero wParam were passed, plus lParam in decimal: a
    // callback with 0 and 0 gives "SetNotifyCallbackFunction callback 0 0", and a nonzero wParam
    // shows as binding.
    return answer(std::string("SetNotifyCallbackFunction ") +
                  (callback == nullptr ? "null " : "callback ") +
                  (wParam == 0 ? "0 " : "binding ") + std::to_string(lParam));
  }
  HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken* token) override;
  HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) override;

  // Not used by the program.
  HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetRate(LONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRate(LONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetVolume(USHORT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override { return E_NOTIMPL; }
  HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override {
    return E_NOTIMPL;
  }
};

// The category that SetId names; its listing is the world's.
class FakeCategory : public UnusedDataKey<JournaledCom<ISpObjectTokenCategory>> {
 public:
  // Passes a null name, so releasing a category is never journaled; a category's activity shows
  // only through its SetId and EnumTokens lines.
  explicit FakeCategory(SapiWorld& world) : UnusedDataKey(world, nullptr) {}
  HRESULT STDMETHODCALLTYPE SetId(LPCWSTR id, WINBOOL createIfMissing) override;
  HRESULT STDMETHODCALLTYPE EnumTokens(LPCWSTR required, LPCWSTR optional,
                                       IEnumSpObjectTokens** tokens) override;
  HRESULT STDMETHODCALLTYPE GetDefaultTokenId(LPWSTR* id) override {
    *id = nullptr;
    // On success the caller receives its own CoTaskMemAlloc copy of the fixed id, to free with
    // CoTaskMemFree; on failure it gets null.
    const HRESULT hr = answer("GetDefaultTokenId");
    if (SUCCEEDED(hr)) *id = coTaskMemCopy(L"MMAudioIn");
    return hr;
  }

  // Not used by the engine.
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDataKey(SPDATAKEYLOCATION, ISpDataKey**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetDefaultTokenId(LPCWSTR) override { return E_NOTIMPL; }
};

// Stands for the audio input the token creates, where only its address and references matter:
// SetInput journals audio only for this object, and its release line shows the engine let go of
// it.
class FakeAudioObject : public JournaledCom<IUnknown> {
 public:
  explicit FakeAudioObject(SapiWorld& world) : JournaledCom(world, "audio") {}
};

// The default audio input's token, which makes the audio object.
class FakeAudioToken : public FakeToken {
 public:
  // Counts references through FakeToken but journals through the world directly, not being a
  // JournaledCom, so its release is never journaled.
  explicit FakeAudioToken(SapiWorld& world) : world_(world) {}
  HRESULT STDMETHODCALLTYPE SetId(LPCWSTR category, LPCWSTR id, WINBOOL create) override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, DWORD context, REFIID interfaceId,
                                           void** object) override;

 private:
  SapiWorld& world_;
};

// Owns the journal, the failure rule and every fake object for one test. Its member fakes hold
// references back to it, so it must stay at one address while they are in use.
struct SapiWorld {
  // Every category the engine creates lists these same descriptions, so one listing serves
  // whichever category, recognizers or voices, the engine asks for.
  explicit SapiWorld(TokenListing::Descriptions listed) : engines(listed) {}

  HRESULT answer(const std::string& call) {
    journal.push_back(call);
    // A call fails when failing is its whole text or its first words up to a space. Failing
    // "create" fails "create voice" and "create category". Failing "Set" does not fail
    // "SetInterest ...", since the next character is not a space. An empty failing fails nothing,
    // and every call is journaled whether or not it fails.
    const bool fails = !failing.empty() && call.compare(0, failing.size(), failing) == 0 &&
                       (call.size() == failing.size() || call[failing.size()] == ' ');
    return fails ? E_FAIL : S_OK;
  }

  std::vector<std::string> journal;
  std::string failing;    // the call (by its first words) that answers E_FAIL
  // Compared by value with the handle SetNotifyWindowMessage receives; any other handle journals
  // as other.
  HWND window = nullptr;  // 语音识别1's window
  // Compared with DisplayUI's owner argument in the same way.
  HWND owner = nullptr;   // MainWindow
  TokenListing engines;   // what every category lists: recognizers or voices
  FakeVoice voice{*this};
  FakeRecognizer recognizer{*this};
  // Each successful category creation appends one; a deque keeps earlier categories at their
  // addresses while the engine still holds them.
  std::deque<FakeCategory> categories;
  // The single default-audio token that every CLSID_SpObjectToken creation hands out, with one
  // more reference each time.
  FakeAudioToken audioToken{*this};
  // The object that every successful token CreateInstance shares, whatever interface was asked
  // for.
  FakeAudioObject audio{*this};
};

template <typename Interface>
ULONG STDMETHODCALLTYPE JournaledCom<Interface>::Release() {
  // FakeCom counts down first. When one reference is left, the test's own, the engine has dropped
  // every reference it held, and "release <name>" is journaled. A later Release down to 0 stays
  // silent.
  const ULONG left = FakeCom<Interface>::Release();
  if (left == 1 && name_ != nullptr) world_.journal.push_back(std::string("release ") + name_);
  return left;
}

template <typename Interface>
HRESULT JournaledCom<Interface>::answer(const std::string& call) {
  return world_.answer(call);
}

inline HRESULT STDMETHODCALLTYPE FakeRecoContext::SetNotifyWindowMessage(HWND window, UINT message,
                                                                         WPARAM wParam,
                                                                         LPARAM lParam) {
  // Journals whether the handle is the world's window, the message in fixed-width hex and both
  // parameters in decimal: message 1025 with 0 and 0 on the world's window gives
  // "SetNotifyWindowMessage window 0x0000000000000401 0 0".
  return answer(std::string("SetNotifyWindowMessage ") +
                (window == world_.window ? "window " : "other ") + hex64(message) + " " +
                std::to_string(wParam) + " " + std::to_string(lParam));
}

inline HRESULT STDMETHODCALLTYPE FakeVoice::SetVoice(ISpObjectToken* token) {
  // Tokens are named by their index in the world's listing. The first listed gives "SetVoice #0",
  // and a null token or one from elsewhere gives "SetVoice #-1".
  return answer("SetVoice #" + std::to_string(world_.engines.indexOf(token)));
}

// The text as UTF-8, so that tests read it as written.
inline HRESULT STDMETHODCALLTYPE FakeVoice::Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) {
  std::string utf8 = "null";
  if (text != nullptr) {
    // With -1 the length counts the terminator, so the buffer gets a trailing NUL, which
    // rebuilding through c_str drops before quoting. An empty text therefore journals as a pair of
    // quotes, unlike null, which stays unquoted.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    utf8.assign(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8 = "\"" + std::string(utf8.c_str()) + "\"";
  }
  // Flags go in decimal, followed only by whether a stream-number pointer was passed: an empty
  // text with flags 1 and no pointer gives "Speak "" 1 null".
  return answer("Speak " + utf8 + " " + std::to_string(flags) +
                (streamNumber == nullptr ? " null" : " stream"));
}

inline HRESULT STDMETHODCALLTYPE FakeRecognizer::SetRecognizer(ISpObjectToken* token) {
  // Same naming as FakeVoice::SetVoice: the token's listing index, or #-1 when it is not listed.
  return answer("SetRecognizer #" + std::to_string(world_.engines.indexOf(token)));
}

inline HRESULT STDMETHODCALLTYPE FakeRecognizer::SetInput(IUnknown* input,
                                                          WINBOOL allowFormatChanges) {
  // Only the world's audio object, compared by address as an IUnknown, journals as audio; any
  // other non-null input is other, and the format flag is journaled as a number.
  const char* what = input == nullptr ? "null" : input == &world_.audio ? "audio" : "other";
  return answer(std::string("SetInput ") + what + " " + std::to_string(allowFormatChanges));
}

inline HRESULT STDMETHODCALLTYPE FakeRecognizer::DisplayUI(HWND owner, LPCWSTR title, LPCWSTR type,
                                                           void* extra, ULONG extraSize) {
  // Each wide character of the type name is narrowed to one char, which keeps ASCII names readable
  // as written. Owner, title and extra data are journaled only as matched or present, with
  // extraSize in decimal.
  const std::wstring typeName = type == nullptr ? L"null" : type;
  return answer(std::string("DisplayUI ") + (owner == world_.owner ? "owner " : "other ") +
                (title == nullptr ? "null " : "title ") +
                std::string(typeName.begin(), typeName.end()) + " " +
                (extra == nullptr ? "null " : "data ") + std::to_string(extraSize));
}

inline HRESULT STDMETHODCALLTYPE FakeCategory::SetId(LPCWSTR id, WINBOOL createIfMissing) {
  // A null id is treated as empty and journals as other, like any id that is none of the three
  // SAPI categories compared here.
  const std::wstring category = id == nullptr ? L"" : id;
  const char* name = category == SPCAT_RECOGNIZERS ? "Recognizers"
                     : category == SPCAT_AUDIOIN   ? "AudioInput"
                     : category == SPCAT_VOICES    ? "Voices"
                                                   : "other";
  return answer(std::string("category SetId ") + name + " " + std::to_string(createIfMissing));
}

inline HRESULT STDMETHODCALLTYPE FakeCategory::EnumTokens(LPCWSTR required, LPCWSTR optional,
                                                          IEnumSpObjectTokens** tokens) {
  *tokens = nullptr;
  // Only the form of each attribute filter is journaled, as null, empty or text, never its
  // content.
  const auto form = [](LPCWSTR text) {
    return text == nullptr ? "null" : *text == L'\0' ? "empty" : "text";
  };
  const HRESULT hr = answer(std::string("EnumTokens ") + form(required) + " " + form(optional));
  // On success every category hands out the world's one listing with an added reference, so the
  // listing's count shows whether each enumeration was released.
  if (SUCCEEDED(hr)) {
    *tokens = world_.engines.list();
    (*tokens)->AddRef();
  }
  return hr;
}

inline HRESULT STDMETHODCALLTYPE FakeAudioToken::SetId(LPCWSTR category, LPCWSTR id,
                                                       WINBOOL create) {
  // A null id journals as null, and other ids are narrowed character by character. The category is
  // journaled only as present or null.
  const std::wstring tokenId = id == nullptr ? L"null" : id;
  return world_.answer(std::string("token SetId ") + (category == nullptr ? "null " : "category ") +
                       std::string(tokenId.begin(), tokenId.end()) + " " + std::to_string(create));
}

inline HRESULT STDMETHODCALLTYPE FakeAudioToken::CreateInstance(IUnknown* outer, DWORD context,
                                                                REFIID interfaceId, void** object) {
  *object = nullptr;
  // Journals whether an outer object was given, the context flags in decimal, and whether ISpAudio
  // was asked for.
  const HRESULT hr =
      world_.answer(std::string("token CreateInstance ") + (outer == nullptr ? "null " : "outer ") +
                    std::to_string(context) + " " +
                    (IsEqualIID(interfaceId, IID_ISpAudio) ? "ISpAudio" : "other"));
  // The engine only holds the audio object and passes it on as IUnknown.
  if (SUCCEEDED(hr)) *object = world_.audio.share();
  return hr;
}

// The world that createFakeSapiObject makes objects in.
inline SapiWorld*& currentSapiWorld() {
  // Null until a test points it at its world; createFakeSapiObject dereferences it, so it must be
  // set before any fake object is created.
  static SapiWorld* world = nullptr;
  return world;
}

// A SapiObjectFactory over the current world.
inline HRESULT createFakeSapiObject(REFCLSID classId, REFIID interfaceId, void** object) {
  *object = nullptr;
  // Every creation is journaled before the interface is checked, so a request for the wrong
  // interface still leaves its line.
  SapiWorld& world = *currentSapiWorld();
  if (IsEqualCLSID(classId, CLSID_SpSharedRecognizer) ||
      IsEqualCLSID(classId, CLSID_SpInprocRecognizer)) {
    // Both recognizer classes give the same recognizer. The journal line tells which was asked
    // for, so failing can refuse one while the other succeeds.
    const bool shared = IsEqualCLSID(classId, CLSID_SpSharedRecognizer);
    const HRESULT hr =
        world.answer(shared ? "create shared recognizer" : "create in-process recognizer");
    // A refused recognizer or voice answers as an unregistered class, not with the journal's
    // E_FAIL.
    if (FAILED(hr)) return REGDB_E_CLASSNOTREG;
    if (!IsEqualIID(interfaceId, IID_ISpRecognizer)) return E_NOINTERFACE;
    *object = world.recognizer.share();
    return S_OK;
  }
  if (IsEqualCLSID(classId, CLSID_SpVoice)) {
    if (FAILED(world.answer("create voice"))) return REGDB_E_CLASSNOTREG;
    if (!IsEqualIID(interfaceId, IID_ISpVoice)) return E_NOINTERFACE;
    *object = world.voice.share();
    return S_OK;
  }
  if (IsEqualCLSID(classId, CLSID_SpObjectTokenCategory)) {
    // Category and token failures answer E_FAIL instead of an unregistered class.
    if (FAILED(world.answer("create category"))) return E_FAIL;
    if (!IsEqualIID(interfaceId, IID_ISpObjectTokenCategory)) return E_NOINTERFACE;
    // Unlike the voice and recognizer, each category is a fresh object, born holding the test's
    // reference, to which share adds the caller's.
    world.categories.emplace_back(world);
    *object = world.categories.back().share();
    return S_OK;
  }
  if (IsEqualCLSID(classId, CLSID_SpObjectToken)) {
    if (FAILED(world.answer("create token"))) return E_FAIL;
    if (!IsEqualIID(interfaceId, IID_ISpObjectToken)) return E_NOINTERFACE;
    // The token is a FakeToken, not a JournaledCom, so it has no share. The reference is added
    // here, and the pointer is converted to the interface before it goes into the void*.
    world.audioToken.AddRef();
    *object = static_cast<ISpObjectToken*>(&world.audioToken);
    return S_OK;
  }
  // Any other class is refused without a journal line.
  return REGDB_E_CLASSNOTREG;
}

}  // namespace fakes

#pragma GCC diagnostic pop
