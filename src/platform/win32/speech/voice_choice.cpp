/*
 * Finds the listing's first token whose description satisfies namesChinese, handing namesChinese
 * that description as a C string.
 */
#include "platform/win32/speech/voice_choice.h"

#include "speech/voice_selection.h"

ComPtr<ISpObjectToken> chineseVoiceToken(IEnumSpObjectTokens* tokens, LANGID language) {
  return firstTokenDescribed(tokens, language, [](const std::string& gbkDescription) {
    return namesChinese(gbkDescription.c_str());
  });
}
