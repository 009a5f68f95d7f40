// Which engine voice speaks: the first one, in the engine's listing order,
// whose description names Chinese ("chinese" in any case, or "中文"); none
// means the engine's default voice. Shared by the SAPI and espeak-ng backends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/text_value.h"

// True when the GBK description contains "chinese" (ASCII letters compared
// without case) or "中文". Both are matched on whole GBK characters only, so
// a trail byte that happens to be an ASCII letter, or the trail byte of one
// character with the lead byte of the next, never makes a match.
bool namesChinese(TextValue description);

// Index of the first description that names Chinese, or none for the
// default voice.
std::optional<std::size_t> chooseChineseVoice(const std::vector<std::string>& gbkDescriptions);
