// GBK (code page 936) literals: every Chinese text of the program, as bytes.
// They are listed, with their UTF-8 text, in gbk_literals.inc; releaseText
// recognises them through allGbkLiterals().
#pragma once

#include <cstddef>

namespace gbk {

#define QIDUO_GBK(name, bytes, utf8, note) extern const char name[sizeof(bytes)];
#include "base/gbk_literals.inc"
#undef QIDUO_GBK

struct Literal {
  const char* bytes;
  const char* name;
};

// Every literal of gbk_literals.inc, in its order.
const Literal* allGbkLiterals(std::size_t* count);

}  // namespace gbk
