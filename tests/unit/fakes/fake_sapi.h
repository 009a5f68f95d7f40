// Minimal SAPI objects for unit tests: tokens with descriptions, a token
// listing, a recognition result and an event queue. They live on the test's
// stack; `references` counts what the code under test still holds, so a
// leaked or doubly released reference shows as a wrong count.
#pragma once

#include <windows.h>
// windows.h first: sapi.h needs its types.
#include <sapi.h>

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// COM interfaces have no virtual destructor: objects are released, never
// deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

namespace fakes {

// SAPI's "no such value" answer (SPERR_NOT_FOUND).
constexpr HRESULT kSapiNotFound = static_cast<HRESULT>(0x8004503AUL);

inline LPWSTR coTaskMemCopy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

template <typename Interface>
class FakeCom : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
  long references = 1;  // the test's own
};

// ISpDataKey's calls, which tokens and categories share, every one
// E_NOTIMPL. A fake overrides those it answers.
template <typename Base>
class UnusedDataKey : public Base {
 public:
  using Base::Base;
  HRESULT STDMETHODCALLTYPE SetData(LPCWSTR, ULONG, const BYTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetData(LPCWSTR, ULONG*, BYTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStringValue(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetDWORD(LPCWSTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDWORD(LPCWSTR, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OpenKey(LPCWSTR, ISpDataKey**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateKey(LPCWSTR, ISpDataKey**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteKey(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeleteValue(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumKeys(ULONG, LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumValues(ULONG, LPWSTR*) override { return E_NOTIMPL; }
};

// A token whose string values are given by name; the default value (null
// name) is kept under L"". Every read is recorded, "(default)" for null.
class FakeToken : public UnusedDataKey<FakeCom<ISpObjectToken>> {
 public:
  FakeToken() = default;
  explicit FakeToken(std::map<std::wstring, std::wstring> stringValues)
      : values(std::move(stringValues)) {}

  HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR name, LPWSTR* value) override {
    *value = nullptr;
    reads.push_back(name == nullptr ? L"(default)" : name);
    if (FAILED(failReads)) return failReads;
    const auto it = values.find(name == nullptr ? L"" : name);
    if (it == values.end()) return kSapiNotFound;
    *value = coTaskMemCopy(it->second);
    return *value != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  std::map<std::wstring, std::wstring> values;
  HRESULT failReads = S_OK;  // e.g. E_NOTIMPL, as Wine's tokens answer
  std::vector<std::wstring> reads;

  // Not used by the program.
  HRESULT STDMETHODCALLTYPE SetId(LPCWSTR, LPCWSTR, WINBOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCategory(ISpObjectTokenCategory**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, DWORD, REFIID, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetStorageFileName(REFCLSID, LPCWSTR, LPCWSTR, ULONG,
                                               LPWSTR*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE RemoveStorageFileName(REFCLSID, LPCWSTR, WINBOOL) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Remove(const CLSID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, IUnknown*, WINBOOL*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG, IUnknown*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE MatchesAttributes(LPCWSTR, WINBOOL*) override { return E_NOTIMPL; }
};

// A category listing: Next hands out the tokens in order, one reference each.
class FakeTokenList : public FakeCom<IEnumSpObjectTokens> {
 public:
  explicit FakeTokenList(std::vector<FakeToken*> listed) : tokens(std::move(listed)) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG count, ISpObjectToken** token, ULONG* fetched) override {
    if (count != 1) return E_INVALIDARG;  // the program takes one at a time
    if (fetched != nullptr) *fetched = 0;
    *token = nullptr;
    if (position == tokens.size()) return S_FALSE;
    FakeToken* next = tokens[position++];
    next->AddRef();
    *token = next;
    if (fetched != nullptr) *fetched = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IEnumSpObjectTokens**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Item(ULONG, ISpObjectToken**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCount(ULONG* count) override {
    *count = static_cast<ULONG>(tokens.size());
    return S_OK;
  }

  std::vector<FakeToken*> tokens;
  std::size_t position = 0;
};

// A listing of tokens described in Simplified Chinese (value "804", and the
// default value); a
// missing description stands for one that cannot be read.
class TokenListing {
 public:
  using Descriptions = std::vector<std::optional<std::wstring>>;
  explicit TokenListing(const Descriptions& descriptions) {
    for (const auto& description : descriptions) {
      tokens_.emplace_back();
      FakeToken& token = tokens_.back();
      if (description) {
        token.values[L"804"] = *description;
        token.values[L""] = *description;  // for any other interface language
      } else {
        token.failReads = E_NOTIMPL;  // description unreadable
      }
    }
    std::vector<FakeToken*> listed;
    for (FakeToken& token : tokens_) listed.push_back(&token);
    list_.emplace(std::move(listed));
  }
  IEnumSpObjectTokens* list() { return &*list_; }
  int indexOf(const ISpObjectToken* token) const {
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (&tokens_[i] == token) return static_cast<int>(i);
    }
    return -1;
  }
  bool wasRead(std::size_t index) const { return !tokens_[index].reads.empty(); }
  // Every reference the walk took has been given back.
  bool allReleased() const {
    for (const FakeToken& token : tokens_) {
      if (token.references != 1) return false;
    }
    return list_->references == 1;
  }

 private:
  std::deque<FakeToken> tokens_;  // stable addresses
  std::optional<FakeTokenList> list_;
};

// A recognition result whose text is given, or whose GetText fails (no text).
class FakeRecoResult : public FakeCom<ISpRecoResult> {
 public:
  explicit FakeRecoResult(std::optional<std::wstring> wholeText) : text(std::move(wholeText)) {}

  HRESULT STDMETHODCALLTYPE GetText(ULONG start, ULONG count, WINBOOL replacements, LPWSTR* result,
                                    BYTE* attributes) override {
    asked = {start, count, replacements, attributes != nullptr};
    *result = nullptr;
    if (!text) return E_FAIL;
    *result = coTaskMemCopy(*text);
    return S_OK;
  }

  struct Question {
    ULONG start = 0;
    ULONG count = 0;
    WINBOOL replacements = FALSE;
    bool wantsAttributes = false;
  };
  std::optional<std::wstring> text;
  Question asked;

  HRESULT STDMETHODCALLTYPE GetPhrase(SPPHRASE**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSerializedPhrase(SPSERIALIZEDPHRASE**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Discard(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetResultTimes(SPRECORESULTTIMES*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetAlternates(ULONG, ULONG, ULONG, ISpPhraseAlt**, ULONG*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetAudio(ULONG, ULONG, ISpStreamFormat**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SpeakAudio(ULONG, ULONG, DWORD, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Serialize(SPSERIALIZEDRESULT**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ScaleAudio(const GUID*, const WAVEFORMATEX*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetRecoContext(ISpRecoContext**) override { return E_NOTIMPL; }
};

// Any object an event may carry.
class FakeObject : public FakeCom<IUnknown> {};

// The event source calls a fake takes no part in, every one E_NOTIMPL:
// ISpNotifySource's and ISpEventSource's own. A fake overrides those it
// answers.
template <typename Base>
class UnusedEventSource : public Base {
 public:
  using Base::Base;
  HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM, LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM,
                                                       LPARAM) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return E_NOTIMPL; }
  HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override { return nullptr; }
  HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return E_NOTIMPL; }
};

// The recognizer context's event queue. The events it hands out own their
// payloads, as SAPI's do; GetEvents answers S_FALSE once the queue is empty.
class FakeEventQueue : public UnusedEventSource<FakeCom<ISpEventSource>> {
 public:
  void post(SPEVENTENUM id, SPEVENTLPARAMTYPE payloadType, LPARAM payload) {
    SPEVENT event;
    std::memset(&event, 0, sizeof event);
    event.eEventId = id;
    event.elParamType = payloadType;
    event.lParam = payload;
    queued.push_back(event);
  }
  void postRecognition(FakeRecoResult& result) {
    result.AddRef();  // the event's reference
    post(SPEI_RECOGNITION, SPET_LPARAM_IS_OBJECT, reinterpret_cast<LPARAM>(&result));
  }

  HRESULT STDMETHODCALLTYPE GetEvents(ULONG count, SPEVENT* events, ULONG* fetched) override {
    ++fetches;
    if (count != 1 || fetched != nullptr) return E_INVALIDARG;  // one at a time, no count
    if (queued.empty()) return S_FALSE;
    *events = queued.front();
    queued.pop_front();
    return S_OK;
  }

  std::deque<SPEVENT> queued;
  int fetches = 0;
};

}  // namespace fakes

#pragma GCC diagnostic pop
