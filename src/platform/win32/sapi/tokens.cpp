/*
 * Lets voice and recognizer code find a SAPI engine by its display text. listCategoryTokens
 * enumerates a category through the injected factory. visitTokens reads each token's description
 * in the given language, via tokenDescription and languageValueName, and passes it on in GBK.
 * firstTokenDescribed and forEachTokenDescribedExactly are both searches built on visitTokens.
 */
#include "platform/win32/sapi/tokens.h"

#include <cwchar>
#include <string_view>

#include "base/text_encoding.h"

namespace {

// SPERR_NOT_FOUND: the token has no value of that name.
constexpr HRESULT kValueNotFound = static_cast<HRESULT>(0x8004503AUL);

using UiLanguageQuery = LANGID(WINAPI*)();

// "804" for 0x0804: upper-case hex digits, no leading zeros.
std::wstring languageValueName(LANGID language) {
  static const wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring name;
  unsigned value = language;
  // A do-while gives a zero id one digit, "0". For 0x0409, the digits 9, then 0, then 4 are
  // prepended, giving "409".
  do {
    name.insert(name.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return name;
}

}  // namespace

HRESULT createSapiObject(REFCLSID classId, REFIID interfaceId, void** object) {
  return CoCreateInstance(classId, nullptr, kAnyServerContext, interfaceId, object);
}

LANGID userInterfaceLanguage() {
  LANGID language = 0;
  // GetModuleHandleW takes no reference on the module, so nothing is freed afterwards.
  if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll"); kernel != nullptr) {
    FARPROC address = GetProcAddress(kernel, "GetUserDefaultUILanguage");
    // Through a plain function pointer: FARPROC's own signature is a lie.
    auto query = reinterpret_cast<UiLanguageQuery>(reinterpret_cast<void (*)()>(address));
    // address is null when kernel32 does not export the function, and the casts keep it null.
    if (query != nullptr) language = query();
  }
  if (language == 0) language = GetUserDefaultLangID();
  return language;
}

HRESULT tokenDescription(ISpObjectToken* token, LANGID language, CoTaskMemText& description) {
  const std::wstring name = languageValueName(language);
  HRESULT hr = token->GetStringValue(name.c_str(), description.put());
  // put() frees any text left by the first call before the second call fills it.
  if (hr == kValueNotFound) hr = token->GetStringValue(nullptr, description.put());
  // Any failure, the retry's included, leaves description null.
  if (FAILED(hr)) description.reset();
  return hr;
}

std::string sapiTextToGbk(const wchar_t* text) {
  if (text == nullptr) return {};
  // The char16_t cast below relies on this size match. wcslen counts code units, without the
  // terminator.
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows strings are UTF-16");
  return utf16ToGbk(
      std::u16string_view(reinterpret_cast<const char16_t*>(text), std::wcslen(text)));
}

HRESULT listCategoryTokens(const wchar_t* categoryId, const wchar_t* requiredAttributes,
                           const wchar_t* optionalAttributes, ComPtr<IEnumSpObjectTokens>& tokens,
                           SapiObjectFactory create) {
  ComPtr<ISpObjectTokenCategory> category;
  HRESULT hr = create(CLSID_SpObjectTokenCategory, IID_ISpObjectTokenCategory, category.putVoid());
  // Each step runs only when the one before succeeded, so hr ends as the first failure.
  if (SUCCEEDED(hr)) hr = category->SetId(categoryId, FALSE);
  if (SUCCEEDED(hr))
    hr = category->EnumTokens(requiredAttributes, optionalAttributes, tokens.put());
  // The caller then gets a null listing together with the failing hr.
  if (FAILED(hr)) tokens.reset();
  return hr;
}

void visitTokens(IEnumSpObjectTokens* tokens, LANGID language, const TokenVisitor& visit) {
  for (;;) {
    ComPtr<ISpObjectToken> token;
    // A null token with S_OK also ends the walk, as does any error.
    if (tokens->Next(1, token.put(), nullptr) != S_OK || !token) return;
    // A fresh holder per token frees each description when its iteration ends.
    CoTaskMemText description;
    if (FAILED(tokenDescription(token.get(), language, description))) continue;
    if (!visit(token.get(), sapiTextToGbk(description.get()))) return;
  }
}

ComPtr<ISpObjectToken> firstTokenDescribed(
    IEnumSpObjectTokens* tokens, LANGID language,
    const std::function<bool(const std::string& gbkDescription)>& matches) {
  ComPtr<ISpObjectToken> found;
  visitTokens(tokens, language, [&](ISpObjectToken* token, const std::string& description) {
    if (!matches(description)) return true;
    // share adds a reference, so the token outlives the visitor's own ComPtr, which releases it
    // when the loop iteration ends.
    found = ComPtr<ISpObjectToken>::share(token);
    return false;
  });
  return found;
}

void forEachTokenDescribedExactly(IEnumSpObjectTokens* tokens, LANGID language,
                                  const std::string& gbkDescription,
                                  const std::function<void(ISpObjectToken* token)>& use) {
  visitTokens(tokens, language, [&](ISpObjectToken* token, const std::string& description) {
    if (description == gbkDescription) use(token);
    // Returning true even after a match keeps the walk going.
    return true;
  });
}
