// SAPI object tokens: a token's display name, listing a token category, and
// walking a listing by description (voices and recognizers both choose their
// engine that way).
#pragma once

#include <windows.h>
// windows.h first: sapi.h needs its types.
#include <sapi.h>

#include <functional>
#include <string>

#include "platform/win32/handles.h"

// Every SAPI object is made in any server context: in-process, handler or
// local server.
constexpr DWORD kAnyServerContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

// Makes a SAPI object for an interface: CoCreateInstance without an outer
// object in any server context. Tests hand in fakes instead.
using SapiObjectFactory = HRESULT (*)(REFCLSID classId, REFIID interfaceId, void** object);
HRESULT createSapiObject(REFCLSID classId, REFIID interfaceId, void** object);

// The user's interface language: GetUserDefaultUILanguage where kernel32
// exports it, else (or when it answers 0) GetUserDefaultLangID.
LANGID userInterfaceLanguage();

// The token's display name in `language`: the string value named by the
// language id in upper-case hex without leading zeros (0x0804 -> "804"), or,
// when the token has no such value, its default value. The result is the
// token's answer; `description` holds the CoTaskMem string on success.
HRESULT tokenDescription(ISpObjectToken* token, LANGID language, CoTaskMemText& description);

// GBK (code page 936) form of a UTF-16 string from SAPI; empty for null.
std::string sapiTextToGbk(const wchar_t* text);

// Opens the category (never creating it) and lists its tokens with the
// given attribute filters, which SAPI reads differently when null or empty.
HRESULT listCategoryTokens(const wchar_t* categoryId, const wchar_t* requiredAttributes,
                           const wchar_t* optionalAttributes, ComPtr<IEnumSpObjectTokens>& tokens,
                           SapiObjectFactory create = createSapiObject);

// Calls `visit` with each token of the listing, in order, and its description
// in GBK, for as long as Next answers S_OK and `visit` returns true. Tokens
// whose description cannot be read are passed over.
using TokenVisitor = std::function<bool(ISpObjectToken* token, const std::string& gbkDescription)>;
void visitTokens(IEnumSpObjectTokens* tokens, LANGID language, const TokenVisitor& visit);

// The first token of the listing whose description `matches`; the tokens
// after it are not read. Null when none does.
ComPtr<ISpObjectToken> firstTokenDescribed(
    IEnumSpObjectTokens* tokens, LANGID language,
    const std::function<bool(const std::string& gbkDescription)>& matches);

// Calls `use` with every token whose description equals `gbkDescription`
// byte for byte, letter case counting, over the whole listing, so the last
// match has the final word.
void forEachTokenDescribedExactly(IEnumSpObjectTokens* tokens, LANGID language,
                                  const std::string& gbkDescription,
                                  const std::function<void(ISpObjectToken* token)>& use);
