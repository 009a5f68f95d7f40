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

// The rows in table order, as many as the table was written with.
struct PhraseRows {
  const PhraseEntry* first;
  std::size_t count;

  const PhraseEntry* begin() const { return first; }
  const PhraseEntry* end() const { return first + count; }
  std::size_t size() const { return count; }
  const PhraseEntry& operator[](std::size_t row) const { return first[row]; }
};

struct PhraseTable {
  PhraseRows rows;
};

const PhraseTable& phraseTable();
