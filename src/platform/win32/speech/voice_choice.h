// The voice the program speaks with: the first of the voices category's
// listing whose description names Chinese ("chinese" in any letter case, or
// "中文"), else SAPI's default voice.
#pragma once

#include "platform/win32/sapi/tokens.h"

// The first token of the listing that names Chinese, or null for the
// default voice; the tokens after it are not read.
ComPtr<ISpObjectToken> chineseVoiceToken(IEnumSpObjectTokens* tokens, LANGID language);
