#include "base/gbk_literals.h"

namespace gbk {

#define QIDUO_GBK(name, bytes, utf8, note) const char name[] = bytes;
#include "base/gbk_literals.inc"
#undef QIDUO_GBK

const Literal* allGbkLiterals(std::size_t* count) {
  static const Literal kAll[] = {
#define QIDUO_GBK(name, bytes, utf8, note) {name, #name},
#include "base/gbk_literals.inc"
#undef QIDUO_GBK
  };
  *count = sizeof kAll / sizeof kAll[0];
  return kAll;
}

}  // namespace gbk
