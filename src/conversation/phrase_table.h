// The phrases the program understands, in the order they are tested, with the
// reply to each and the web site some of them open.
#pragma once

#include <cstddef>

#include "base/text_value.h"

// Builds a reply from the clock: a fresh text the caller releases.
using ReplyBuilder = TextValue (*)();

struct PhraseEntry {
  TextValue phrase;         // GBK, compared byte for byte with 编辑框1
  TextValue reply;          // a constant reply, or null when buildReply makes it
  ReplyBuilder buildReply;  // null for a constant reply
  const char* site;         // URL to open after the reply, or null
};

constexpr std::size_t kPhraseCount = 10;

struct PhraseTable {
  PhraseEntry rows[kPhraseCount];
};

const PhraseTable& phraseTable();
