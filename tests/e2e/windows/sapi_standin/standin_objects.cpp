// Every object is a plain struct whose first member is its vtable pointer,
// built from MinGW's C layout of the interface (CINTERFACE): the methods the
// program is meant to call are filled in by name, every other slot logs that
// it was called and answers E_NOTIMPL. Objects are never freed, so a Release
// past zero is seen and logged instead of corrupting memory.
#define CINTERFACE
#include <windows.h>
// windows.h first: sapi.h needs its types.
#include <objbase.h>
#include <sapi.h>

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "standin_ids.h"
#include "standin_log.h"
#include "standin_objects.h"
#include "standin_protocol.h"

namespace standin {

namespace {

constexpr HRESULT kNotFound = static_cast<HRESULT>(0x8004503AUL);  // SPERR_NOT_FOUND

struct Object;
using Cleanup = void (*)(Object*);

struct Object {
  const void* vtable;  // first: an interface pointer points here
  LONG references;
  std::string name;           // "SpVoice#1"
  const char* interfaceName;  // what its log lines start with
  const GUID* interfaceId;    // answered by QueryInterface besides IUnknown, or null
  Cleanup cleanup;
};

std::vector<Object*>& allObjects() {
  static std::vector<Object*> objects;
  return objects;
}

Object* objectOf(void* pointer) { return static_cast<Object*>(pointer); }

std::string at(const Object* object) { return " [" + object->name + "]"; }

// The call's line, logged with its outcome; true when it is to fail.
bool failed(const Object* object, const std::string& call) {
  if (logCall(call + at(object)) == S_OK) return false;
  return true;
}

// ------------------------------------------------------------ IUnknown

HRESULT STDMETHODCALLTYPE queryInterface(void* self, REFIID id, void** out) {
  Object* object = objectOf(self);
  const bool served = IsEqualGUID(id, kIidIUnknown) ||
                      (object->interfaceId != nullptr && IsEqualGUID(id, *object->interfaceId));
  logLine(std::string(object->interfaceName) + ".QueryInterface iid=" + guidName(id) +
          (served ? "" : " -> E_NOINTERFACE") + at(object));
  if (out == nullptr) return E_POINTER;
  if (!served) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ++object->references;
  *out = self;
  return S_OK;
}

ULONG STDMETHODCALLTYPE addRef(void* self) {
  Object* object = objectOf(self);
  const LONG count = ++object->references;
  logLine(std::string(object->interfaceName) + ".AddRef -> " + std::to_string(count) + at(object));
  return static_cast<ULONG>(count);
}

ULONG STDMETHODCALLTYPE release(void* self) {
  Object* object = objectOf(self);
  if (object->references <= 0) {
    logLine("OVER-RELEASE" + at(object));
    return 0;
  }
  const LONG count = --object->references;
  logLine(std::string(object->interfaceName) + ".Release -> " + std::to_string(count) + at(object));
  if (count == 0 && object->cleanup != nullptr) object->cleanup(object);
  return static_cast<ULONG>(count);
}

// ------------------------------------------------------------ vtables

using Slot = void*;
constexpr std::size_t kMaxSlots = 64;

template <std::size_t N>
HRESULT STDMETHODCALLTYPE unexpectedSlot(void* self) {
  Object* object = objectOf(self);
  logLine(std::string(object->interfaceName) + ".slot" + std::to_string(N) +
          " (not served) -> E_NOTIMPL" + at(object));
  return E_NOTIMPL;
}

template <std::size_t... I>
std::array<Slot, kMaxSlots> unexpectedSlots(std::index_sequence<I...>) {
  return {reinterpret_cast<Slot>(&unexpectedSlot<I>)...};
}

// A vtable of the interface's C layout whose every slot is served by the
// generic IUnknown or logs an unexpected call.
template <typename Vtable>
Vtable* newVtable() {
  static_assert(sizeof(Vtable) % sizeof(Slot) == 0, "a vtable is a row of pointers");
  constexpr std::size_t count = sizeof(Vtable) / sizeof(Slot);
  static_assert(count <= kMaxSlots, "more slots than the stand-in has");
  static const std::array<Slot, kMaxSlots> generic =
      unexpectedSlots(std::make_index_sequence<kMaxSlots>{});
  auto* vtable = new Vtable;
  Slot* slots = reinterpret_cast<Slot*>(vtable);
  for (std::size_t i = 0; i < count; ++i) slots[i] = generic[i];
  slots[0] = reinterpret_cast<Slot>(&queryInterface);
  slots[1] = reinterpret_cast<Slot>(&addRef);
  slots[2] = reinterpret_cast<Slot>(&release);
  return vtable;
}

int nextSerial() {
  static int serial = 0;
  return ++serial;
}

template <typename T>
T* make(const void* vtable, const std::string& kind, const char* interfaceName,
        const GUID* interfaceId, Cleanup cleanup = nullptr) {
  auto* object = new T();
  object->vtable = vtable;
  object->references = 1;
  object->name = kind + "#" + std::to_string(nextSerial());
  object->interfaceName = interfaceName;
  object->interfaceId = interfaceId;
  object->cleanup = cleanup;
  allObjects().push_back(object);
  return object;
}

// The name an object of the stand-in goes by in the log, or what it is not.
std::string nameOf(const void* pointer) {
  if (pointer == nullptr) return "null";
  for (const Object* object : allObjects()) {
    if (object == pointer) return object->name;
  }
  return "foreign:" + handle(pointer);
}

Object* ownObject(const void* pointer) {
  for (Object* object : allObjects()) {
    if (object == pointer) return object;
  }
  return nullptr;
}

// A reference the object keeps to another of the stand-in's objects.
void hold(Object*& field, void* pointer) {
  Object* old = field;
  field = ownObject(pointer);
  if (field != nullptr) ++field->references;
  if (old != nullptr) release(old);
}

void drop(Object*& field) {
  Object* old = field;
  field = nullptr;
  if (old != nullptr) release(old);
}

// ------------------------------------------------------------ tokens

struct TokenData {
  const char* shortName;
  std::wstring id;
  // Named string values; the empty name is the default value.
  std::vector<std::pair<std::wstring, std::wstring>> values;
};

const std::wstring kTokenRoot = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\";

// An English voice first, then the Chinese one, then a second Chinese one
// that the choice never reaches. Descriptions per UI language (409 English,
// 804 Chinese) besides the default value.
const std::vector<TokenData>& voiceTokens() {
  static const std::vector<TokenData> tokens = {
      {"VoiceZira",
       kTokenRoot + L"Voices\\Tokens\\StandInZira",
       {{L"409", L"Microsoft Zira Desktop - English (United States)"},
        {L"", L"Microsoft Zira Desktop - English (United States)"}}},
      {"VoiceHuihui",
       kTokenRoot + L"Voices\\Tokens\\StandInHuihui",
       {{L"409", L"Microsoft Huihui Desktop - Chinese (Simplified)"},
        {L"804", L"Microsoft Huihui Desktop - \u4e2d\u6587(\u7b80\u4f53)"},
        {L"", L"Microsoft Huihui Desktop - Chinese (Simplified)"}}},
      {"VoiceKangkang",
       kTokenRoot + L"Voices\\Tokens\\StandInKangkang",
       {{L"409", L"Microsoft Kangkang - Chinese (Simplified)"},
        {L"804", L"Microsoft Kangkang - \u4e2d\u6587(\u7b80\u4f53)"},
        {L"", L"Microsoft Kangkang - Chinese (Simplified)"}}},
  };
  return tokens;
}

// Two engines with the Chinese description (the later one is to win), the
// English one, a decoy that differs only in letter case and a token without
// any description.
const std::vector<TokenData>& recognizerTokens() {
  static const std::wstring chinese = L"Microsoft Simplified Chinese Recognizer v5.1";
  static const std::vector<TokenData> tokens = {
      {"RecoChineseFirst",
       kTokenRoot + L"Recognizers\\Tokens\\StandInChineseFirst",
       {{L"409", chinese}, {L"804", chinese}, {L"", chinese}}},
      {"RecoEnglish",
       kTokenRoot + L"Recognizers\\Tokens\\StandInEnglish",
       {{L"409", L"Microsoft English Recognizer v5.1"},
        {L"", L"Microsoft English Recognizer v5.1"}}},
      {"RecoChineseLast",
       kTokenRoot + L"Recognizers\\Tokens\\StandInChineseLast",
       {{L"", chinese}}},
      {"RecoCaseDecoy",
       kTokenRoot + L"Recognizers\\Tokens\\StandInCaseDecoy",
       {{L"409", L"Microsoft Simplified Chinese recognizer v5.1"},
        {L"804", L"Microsoft Simplified Chinese recognizer v5.1"},
        {L"", L"Microsoft Simplified Chinese recognizer v5.1"}}},
      {"RecoNoDescription", kTokenRoot + L"Recognizers\\Tokens\\StandInNoDescription", {}},
  };
  return tokens;
}

const std::vector<TokenData>& audioInputTokens() {
  static const std::vector<TokenData> tokens = {
      {"AudioIn",
       kTokenRoot + L"AudioInput\\TokenEnums\\StandIn\\Microphone",
       {{L"", L"Stand-in microphone"}}},
  };
  return tokens;
}

const TokenData* tokenWithId(const wchar_t* id) {
  if (id == nullptr) return nullptr;
  for (const auto* list : {&voiceTokens(), &recognizerTokens(), &audioInputTokens()}) {
    for (const TokenData& token : *list) {
      if (token.id == id) return &token;
    }
  }
  return nullptr;
}

struct Token : Object {
  const TokenData* data = nullptr;
};

struct Audio : Object {};

ISpObjectTokenVtbl* tokenVtable();

Token* newToken(const TokenData* data) {
  Token* token =
      make<Token>(tokenVtable(), std::string("Token:") + (data ? data->shortName : "new"),
                  "ISpObjectToken", &kIidISpObjectToken);
  token->data = data;
  return token;
}

HRESULT STDMETHODCALLTYPE tokenGetStringValue(ISpObjectToken* self, LPCWSTR name, LPWSTR* value) {
  auto* token = static_cast<Token*>(objectOf(self));
  const std::string call = "ISpObjectToken.GetStringValue name=" + quoted(name);
  if (failed(token, call)) return E_FAIL;
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  const std::wstring wanted = name != nullptr ? name : L"";
  if (token->data != nullptr) {
    for (const auto& [valueName, text] : token->data->values) {
      if (valueName == wanted) {
        *value = coTaskCopy(text);
        return S_OK;
      }
    }
  }
  logLine("  -> SPERR_NOT_FOUND" + at(token));
  return kNotFound;
}

HRESULT STDMETHODCALLTYPE tokenSetId(ISpObjectToken* self, LPCWSTR category, LPCWSTR id,
                                     BOOL create) {
  auto* token = static_cast<Token*>(objectOf(self));
  const std::string call = "ISpObjectToken.SetId category=" + quoted(category) +
                           " id=" + quoted(id) + " create=" + std::to_string(create);
  if (failed(token, call)) return E_FAIL;
  const TokenData* data = tokenWithId(id);
  if (data == nullptr) {
    logLine("  -> SPERR_NOT_FOUND" + at(token));
    return kNotFound;
  }
  token->data = data;
  token->name += std::string(":") + data->shortName;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE tokenGetId(ISpObjectToken* self, LPWSTR* id) {
  auto* token = static_cast<Token*>(objectOf(self));
  if (failed(token, "ISpObjectToken.GetId")) return E_FAIL;
  if (id == nullptr) return E_POINTER;
  if (token->data == nullptr) return E_FAIL;
  *id = coTaskCopy(token->data->id);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE tokenCreateInstance(ISpObjectToken* self, IUnknown* outer, DWORD context,
                                              REFIID id, void** object) {
  auto* token = static_cast<Token*>(objectOf(self));
  const std::string call = "ISpObjectToken.CreateInstance outer=" + nameOf(outer) +
                           " context=" + hex(context) + " iid=" + guidName(id);
  if (failed(token, call)) return E_FAIL;
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (token->data == nullptr || token->data != &audioInputTokens()[0]) return E_FAIL;
  if (!IsEqualGUID(id, kIidISpAudio)) return E_NOINTERFACE;
  static ISpAudioVtbl* vtable = newVtable<ISpAudioVtbl>();
  Audio* audio = make<Audio>(vtable, "Audio", "ISpAudio", &kIidISpAudio);
  logLine("  -> " + audio->name + at(token));
  *object = audio;
  return S_OK;
}

ISpObjectTokenVtbl* tokenVtable() {
  static ISpObjectTokenVtbl* vtable = [] {
    auto* v = newVtable<ISpObjectTokenVtbl>();
    v->GetStringValue = &tokenGetStringValue;
    v->SetId = &tokenSetId;
    v->GetId = &tokenGetId;
    v->CreateInstance = &tokenCreateInstance;
    return v;
  }();
  return vtable;
}

// ------------------------------------------------------------ listings

struct TokenList : Object {
  const std::vector<TokenData>* tokens = nullptr;
  std::size_t next = 0;
};

HRESULT STDMETHODCALLTYPE listNext(IEnumSpObjectTokens* self, ULONG count, ISpObjectToken** out,
                                   ULONG* fetched) {
  auto* list = static_cast<TokenList*>(objectOf(self));
  const std::string call = "IEnumSpObjectTokens.Next count=" + std::to_string(count) +
                           " fetched=" + (fetched ? "set" : "null");
  if (failed(list, call)) return E_FAIL;
  if (fetched != nullptr) *fetched = 0;
  if (out == nullptr) return E_POINTER;
  if (list->next >= list->tokens->size()) {
    logLine("  -> end (S_FALSE)" + at(list));
    return S_FALSE;
  }
  Token* token = newToken(&(*list->tokens)[list->next++]);
  logLine("  -> " + token->name + at(list));
  *out = reinterpret_cast<ISpObjectToken*>(token);
  if (fetched != nullptr) *fetched = 1;
  return count == 1 ? S_OK : S_FALSE;
}

// ------------------------------------------------------------ categories

struct Category : Object {
  std::wstring id;
};

const std::vector<TokenData>* tokensOfCategory(const std::wstring& id) {
  if (id == kVoicesCategory) return &voiceTokens();
  if (id == kRecognizersCategory) return &recognizerTokens();
  if (id == kAudioInputCategory) return &audioInputTokens();
  return nullptr;
}

HRESULT STDMETHODCALLTYPE categorySetId(ISpObjectTokenCategory* self, LPCWSTR id, BOOL create) {
  auto* category = static_cast<Category*>(objectOf(self));
  const std::string call =
      "ISpObjectTokenCategory.SetId id=" + quoted(id) + " create=" + std::to_string(create);
  if (failed(category, call)) return E_FAIL;
  if (id == nullptr || tokensOfCategory(id) == nullptr) {
    logLine("  -> SPERR_NOT_FOUND (no such category)" + at(category));
    return kNotFound;
  }
  category->id = id;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE categoryEnumTokens(ISpObjectTokenCategory* self, LPCWSTR required,
                                             LPCWSTR optional, IEnumSpObjectTokens** out) {
  auto* category = static_cast<Category*>(objectOf(self));
  const std::string call = "ISpObjectTokenCategory.EnumTokens required=" + quoted(required) +
                           " optional=" + quoted(optional);
  if (failed(category, call)) return E_FAIL;
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  const std::vector<TokenData>* tokens = tokensOfCategory(category->id);
  if (tokens == nullptr) return E_FAIL;  // SetId first
  static IEnumSpObjectTokensVtbl* vtable = [] {
    auto* v = newVtable<IEnumSpObjectTokensVtbl>();
    v->Next = &listNext;
    return v;
  }();
  auto* list = make<TokenList>(vtable, "TokenList", "IEnumSpObjectTokens", nullptr);
  list->tokens = tokens;
  logLine("  -> " + list->name + at(category));
  *out = reinterpret_cast<IEnumSpObjectTokens*>(list);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE categoryGetDefaultTokenId(ISpObjectTokenCategory* self, LPWSTR* id) {
  auto* category = static_cast<Category*>(objectOf(self));
  if (failed(category, "ISpObjectTokenCategory.GetDefaultTokenId")) return E_FAIL;
  if (id == nullptr) return E_POINTER;
  *id = nullptr;
  const std::vector<TokenData>* tokens = tokensOfCategory(category->id);
  if (tokens == nullptr || tokens->empty()) return E_FAIL;
  *id = coTaskCopy(tokens->front().id);
  logLine("  -> " + quoted(*id) + at(category));
  return S_OK;
}

// ------------------------------------------------------------ results

struct Result : Object {
  std::wstring text;
};

HRESULT STDMETHODCALLTYPE resultGetText(ISpRecoResult* self, ULONG start, ULONG count,
                                        BOOL replacements, LPWSTR* text, BYTE* attributes) {
  auto* result = static_cast<Result*>(objectOf(self));
  const std::string call = "ISpRecoResult.GetText start=" + hex(start) + " count=" + hex(count) +
                           " replacements=" + std::to_string(replacements) +
                           " attributes=" + (attributes ? "set" : "null");
  if (failed(result, call)) return E_FAIL;
  if (text == nullptr) return E_POINTER;
  *text = coTaskCopy(result->text);
  return S_OK;
}

Result* newResult(const std::wstring& text) {
  static ISpRecoResultVtbl* vtable = [] {
    auto* v = newVtable<ISpRecoResultVtbl>();
    v->GetText = &resultGetText;
    return v;
  }();
  Result* result = make<Result>(vtable, "Result", "ISpRecoResult", nullptr);
  result->text = text;
  return result;
}

// ------------------------------------------------------------ grammars

struct Grammar : Object {};

HRESULT STDMETHODCALLTYPE grammarLoadDictation(ISpRecoGrammar* self, LPCWSTR topic,
                                               SPLOADOPTIONS options) {
  return failed(objectOf(self), "ISpRecoGrammar.LoadDictation topic=" + quoted(topic) +
                                    " options=" + hex(static_cast<unsigned>(options)))
             ? E_FAIL
             : S_OK;
}

HRESULT STDMETHODCALLTYPE grammarSetDictationState(ISpRecoGrammar* self, SPRULESTATE state) {
  return failed(objectOf(self),
                "ISpRecoGrammar.SetDictationState state=" + hex(static_cast<unsigned>(state)))
             ? E_FAIL
             : S_OK;
}

// ------------------------------------------------------------ contexts

struct Context : Object {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  std::deque<SPEVENT> queue;
};

std::vector<Context*>& contexts() {
  static std::vector<Context*> list;
  return list;
}

// What the queue still holds is the stand-in's to give back.
void releaseEventData(SPEVENT& event) {
  if (event.elParamType == SPET_LPARAM_IS_OBJECT && event.lParam != 0) {
    release(reinterpret_cast<void*>(event.lParam));
  }
}

void contextCleanup(Object* object) {
  auto* context = static_cast<Context*>(object);
  for (SPEVENT& event : context->queue) releaseEventData(event);
  context->queue.clear();
  context->window = nullptr;
}

HRESULT STDMETHODCALLTYPE contextSetNotifyWindowMessage(ISpRecoContext* self, HWND window,
                                                        UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
  auto* context = static_cast<Context*>(objectOf(self));
  const std::string call = "ISpRecoContext.SetNotifyWindowMessage window=" + handle(window) +
                           " message=" + hex(message) + " wParam=" + hex(wParam) +
                           " lParam=" + hex(static_cast<unsigned long long>(lParam));
  if (failed(context, call)) return E_FAIL;
  context->window = window;
  context->message = message;
  context->wParam = wParam;
  context->lParam = lParam;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE contextSetInterest(ISpRecoContext* self, ULONGLONG events,
                                             ULONGLONG queued) {
  return failed(objectOf(self),
                "ISpRecoContext.SetInterest events=" + hex(events) + " queued=" + hex(queued))
             ? E_FAIL
             : S_OK;
}

HRESULT STDMETHODCALLTYPE contextCreateGrammar(ISpRecoContext* self, ULONGLONG id,
                                               ISpRecoGrammar** grammar) {
  Object* context = objectOf(self);
  if (failed(context, "ISpRecoContext.CreateGrammar id=" + hex(id))) return E_FAIL;
  if (grammar == nullptr) return E_POINTER;
  static ISpRecoGrammarVtbl* vtable = [] {
    auto* v = newVtable<ISpRecoGrammarVtbl>();
    v->LoadDictation = &grammarLoadDictation;
    v->SetDictationState = &grammarSetDictationState;
    return v;
  }();
  Grammar* made = make<Grammar>(vtable, "Grammar", "ISpRecoGrammar", nullptr);
  logLine("  -> " + made->name + at(context));
  *grammar = reinterpret_cast<ISpRecoGrammar*>(made);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE contextPause(ISpRecoContext* self, DWORD reserved) {
  return failed(objectOf(self), "ISpRecoContext.Pause reserved=" + hex(reserved)) ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE contextGetEvents(ISpRecoContext* self, ULONG count, SPEVENT* events,
                                           ULONG* fetched) {
  auto* context = static_cast<Context*>(objectOf(self));
  const std::string call = "ISpRecoContext.GetEvents count=" + std::to_string(count) +
                           " fetched=" + (fetched ? "set" : "null");
  if (failed(context, call)) return E_FAIL;
  if (fetched != nullptr) *fetched = 0;
  if (events == nullptr) return E_POINTER;
  if (count == 0 || context->queue.empty()) {
    logLine("  -> none (S_FALSE)" + at(context));
    return S_FALSE;
  }
  events[0] = context->queue.front();
  context->queue.pop_front();
  logLine("  -> event " + std::to_string(static_cast<int>(events[0].eEventId)) + " data=" +
          (events[0].elParamType == SPET_LPARAM_IS_OBJECT
               ? nameOf(reinterpret_cast<void*>(events[0].lParam))
               : std::string("none")) +
          at(context));
  if (fetched != nullptr) *fetched = 1;
  return count == 1 ? S_OK : S_FALSE;
}

// ------------------------------------------------------------ recognizers

struct Recognizer : Object {
  Object* engine = nullptr;
  Object* input = nullptr;
};

void recognizerCleanup(Object* object) {
  auto* recognizer = static_cast<Recognizer*>(object);
  drop(recognizer->engine);
  drop(recognizer->input);
}

HRESULT STDMETHODCALLTYPE recognizerSetRecognizer(ISpRecognizer* self, ISpObjectToken* token) {
  auto* recognizer = static_cast<Recognizer*>(objectOf(self));
  if (failed(recognizer, "ISpRecognizer.SetRecognizer token=" + nameOf(token))) return E_FAIL;
  hold(recognizer->engine, token);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE recognizerSetInput(ISpRecognizer* self, IUnknown* input,
                                             BOOL allowFormatChanges) {
  auto* recognizer = static_cast<Recognizer*>(objectOf(self));
  const std::string call = "ISpRecognizer.SetInput input=" + nameOf(input) +
                           " allowFormatChanges=" + std::to_string(allowFormatChanges);
  if (failed(recognizer, call)) return E_FAIL;
  hold(recognizer->input, input);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE recognizerCreateRecoContext(ISpRecognizer* self, ISpRecoContext** out) {
  Object* recognizer = objectOf(self);
  if (failed(recognizer, "ISpRecognizer.CreateRecoContext")) return E_FAIL;
  if (out == nullptr) return E_POINTER;
  static ISpRecoContextVtbl* vtable = [] {
    auto* v = newVtable<ISpRecoContextVtbl>();
    v->SetNotifyWindowMessage = &contextSetNotifyWindowMessage;
    v->SetInterest = &contextSetInterest;
    v->CreateGrammar = &contextCreateGrammar;
    v->Pause = &contextPause;
    v->GetEvents = &contextGetEvents;
    return v;
  }();
  Context* context = make<Context>(vtable, "Context", "ISpRecoContext", nullptr, &contextCleanup);
  contexts().push_back(context);
  logLine("  -> " + context->name + at(recognizer));
  *out = reinterpret_cast<ISpRecoContext*>(context);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE recognizerSetRecoState(ISpRecognizer* self, SPRECOSTATE state) {
  return failed(objectOf(self),
                "ISpRecognizer.SetRecoState state=" + hex(static_cast<unsigned>(state)))
             ? E_FAIL
             : S_OK;
}

HRESULT STDMETHODCALLTYPE recognizerDisplayUI(ISpRecognizer* self, HWND parent, LPCWSTR title,
                                              LPCWSTR type, void* extra, ULONG extraSize) {
  Object* recognizer = objectOf(self);
  const std::string call = "ISpRecognizer.DisplayUI parent=" + handle(parent) +
                           " title=" + quoted(title) + " type=" + quoted(type) +
                           " extra=" + handle(extra) + " size=" + std::to_string(extraSize);
  if (failed(recognizer, call)) return E_FAIL;
  // The engine's own training window, owned by the window it was given.
  static const ATOM windowClass = [] {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls.lpszClassName = QIDUO_SAPI_STANDIN_TRAINING_CLASS;
    return RegisterClassW(&cls);
  }();
  (void)windowClass;
  HWND window = CreateWindowExW(0, QIDUO_SAPI_STANDIN_TRAINING_CLASS, L"Stand-in user training",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 160, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  logLine("  -> training window " + handle(window) + at(recognizer));
  return window != nullptr ? S_OK : E_FAIL;
}

HRESULT newRecognizer(const char* className, void** out) {
  static ISpRecognizerVtbl* vtable = [] {
    auto* v = newVtable<ISpRecognizerVtbl>();
    v->SetRecognizer = &recognizerSetRecognizer;
    v->SetInput = &recognizerSetInput;
    v->CreateRecoContext = &recognizerCreateRecoContext;
    v->SetRecoState = &recognizerSetRecoState;
    v->DisplayUI = &recognizerDisplayUI;
    return v;
  }();
  *out =
      make<Recognizer>(vtable, className, "ISpRecognizer", &kIidISpRecognizer, &recognizerCleanup);
  return S_OK;
}

// ------------------------------------------------------------ the voice

struct Voice : Object {
  Object* token = nullptr;
};

void voiceCleanup(Object* object) { drop(static_cast<Voice*>(object)->token); }

HRESULT STDMETHODCALLTYPE voiceSetInterest(ISpVoice* self, ULONGLONG events, ULONGLONG queued) {
  return failed(objectOf(self),
                "ISpVoice.SetInterest events=" + hex(events) + " queued=" + hex(queued))
             ? E_FAIL
             : S_OK;
}

HRESULT STDMETHODCALLTYPE voiceSetNotifyCallbackFunction(ISpVoice* self, SPNOTIFYCALLBACK* callback,
                                                         WPARAM wParam, LPARAM lParam) {
  const std::string call = std::string("ISpVoice.SetNotifyCallbackFunction callback=") +
                           (callback ? "set" : "null") + " wParam=" + (wParam ? "set" : "0") +
                           " lParam=" + hex(static_cast<unsigned long long>(lParam));
  return failed(objectOf(self), call) ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE voiceSetVoice(ISpVoice* self, ISpObjectToken* token) {
  auto* voice = static_cast<Voice*>(objectOf(self));
  if (failed(voice, "ISpVoice.SetVoice token=" + nameOf(token))) return E_FAIL;
  hold(voice->token, token);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE voiceSpeak(ISpVoice* self, LPCWSTR text, DWORD flags, ULONG* stream) {
  const std::string call = "ISpVoice.Speak text=" + quoted(text) + " flags=" + hex(flags) +
                           " stream=" + (stream ? "set" : "null");
  if (failed(objectOf(self), call)) return E_FAIL;
  if (stream != nullptr) *stream = 1;
  const std::wstring hold = environment(QIDUO_SAPI_STANDIN_SPEAK_HOLD);
  if (!hold.empty()) {
    Sleep(static_cast<DWORD>(std::wcstoul(hold.c_str(), nullptr, 10)));
    logLine("  -> queued after " + utf8(hold.c_str()) + " ms" + at(objectOf(self)));
  }
  return S_OK;
}

HRESULT newVoice(void** out) {
  static ISpVoiceVtbl* vtable = [] {
    auto* v = newVtable<ISpVoiceVtbl>();
    v->SetInterest = &voiceSetInterest;
    v->SetNotifyCallbackFunction = &voiceSetNotifyCallbackFunction;
    v->SetVoice = &voiceSetVoice;
    v->Speak = &voiceSpeak;
    return v;
  }();
  *out = make<Voice>(vtable, "SpVoice", "ISpVoice", &kIidISpVoice, &voiceCleanup);
  return S_OK;
}

// ------------------------------------------------------------ commands

// The program's MainWindow, when it exists yet, found among the windows of
// the calling thread (hidden ones too).
std::string mainWindowNow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) != L"QiduoWindow") return TRUE;
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found != nullptr ? handle(found) : "none";
}

LRESULT queueEvent(SPEVENTENUM id, Result* result, const std::string& what) {
  Context* target = nullptr;
  for (Context* context : contexts()) {
    if (context->references > 0 && context->window != nullptr) target = context;
  }
  if (target == nullptr) {
    logLine("test: " + what + " -> no context is listening");
    if (result != nullptr) release(result);
    return 0;
  }
  SPEVENT event{};
  event.eEventId = id;
  event.elParamType = result != nullptr ? SPET_LPARAM_IS_OBJECT : SPET_LPARAM_IS_UNDEFINED;
  event.ulStreamNum = 1;
  event.lParam = reinterpret_cast<LPARAM>(result);
  target->queue.push_back(event);
  logLine("test: " + what + " -> queued on " + target->name + ", message " + hex(target->message) +
          " posted to " + handle(target->window));
  PostMessageW(target->window, target->message, target->wParam, target->lParam);
  return 1;
}

std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
  return out;
}

}  // namespace

HRESULT createServedObject(const GUID& classId, const char* className, IUnknown* outer,
                           REFIID interfaceId, void** object) {
  const std::string call = std::string("create ") + className + " iid=" + guidName(interfaceId) +
                           " outer=" + nameOf(outer) + " mainWindow=" + mainWindowNow();
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (logCall(call) != S_OK) return E_FAIL;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  const GUID* wanted = nullptr;
  HRESULT hr = E_FAIL;
  if (IsEqualGUID(classId, kClsidSpVoice)) {
    wanted = &kIidISpVoice;
  } else if (IsEqualGUID(classId, kClsidSpObjectTokenCategory)) {
    wanted = &kIidISpObjectTokenCategory;
  } else if (IsEqualGUID(classId, kClsidSpObjectToken)) {
    wanted = &kIidISpObjectToken;
  } else {
    wanted = &kIidISpRecognizer;
  }
  if (!IsEqualGUID(interfaceId, *wanted) && !IsEqualGUID(interfaceId, kIidIUnknown)) {
    logLine("  -> E_NOINTERFACE");
    return E_NOINTERFACE;
  }
  if (IsEqualGUID(classId, kClsidSpVoice)) {
    hr = newVoice(object);
  } else if (IsEqualGUID(classId, kClsidSpObjectTokenCategory)) {
    static ISpObjectTokenCategoryVtbl* vtable = [] {
      auto* v = newVtable<ISpObjectTokenCategoryVtbl>();
      v->SetId = &categorySetId;
      v->EnumTokens = &categoryEnumTokens;
      v->GetDefaultTokenId = &categoryGetDefaultTokenId;
      return v;
    }();
    *object =
        make<Category>(vtable, "Category", "ISpObjectTokenCategory", &kIidISpObjectTokenCategory);
    hr = S_OK;
  } else if (IsEqualGUID(classId, kClsidSpObjectToken)) {
    *object = newToken(nullptr);
    hr = S_OK;
  } else {
    hr = newRecognizer(className, object);
  }
  if (SUCCEEDED(hr)) logLine("  -> " + objectOf(*object)->name);
  return hr;
}

LRESULT runCommand(const std::string& command) {
  const std::size_t space = command.find(' ');
  const std::string verb = command.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : command.substr(space + 1);
  if (verb == "fail") {
    setFailures(argument);
    return 1;
  }
  if (verb == "recognize") {
    return queueEvent(SPEI_RECOGNITION, newResult(wide(argument)),
                      "recognition \"" + argument + "\"");
  }
  if (verb == "event" || verb == "event-result") {
    const auto id = static_cast<SPEVENTENUM>(std::stoi(argument));
    Result* result = verb == "event-result" ? newResult(L"") : nullptr;
    return queueEvent(id, result, verb + " " + argument);
  }
  if (verb == "live") {
    LRESULT count = 0;
    for (const Object* object : allObjects()) count += object->references > 0 ? 1 : 0;
    return count;
  }
  logLine("test: unknown command \"" + command + "\"");
  return -1;
}

std::string liveObjects() {
  int count = 0;
  std::string names;
  for (const Object* object : allObjects()) {
    if (object->references <= 0) continue;
    ++count;
    names += " " + object->name + "(" + std::to_string(object->references) + ")";
  }
  return std::to_string(count) + ":" + names;
}

}  // namespace standin
