#include "base/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/decimal_digits.h"
#include "base/exit_routines.h"
#include "base/gbk_literals.h"
#include "base/platform_services.h"
#include "base/text_encoding.h"

namespace {

// Appends to a fixed buffer, counting what it would have needed.
struct BoundedWriter {
  char* buffer;
  std::size_t size;
  std::size_t needed = 0;

  void append(const char* bytes) {
    const std::size_t length = std::strlen(bytes);
    if (size != 0 && needed < size - 1) {
      const std::size_t room = size - 1 - needed;
      std::memcpy(buffer + needed, bytes, length < room ? length : room);
    }
    needed += length;
  }
  void finish() {
    if (size != 0) buffer[needed < size ? needed : size - 1] = '\0';
  }
};

constexpr char kCrLf[] = "\r\n";

}  // namespace

std::size_t formatFatalErrorText(TextValue message, std::int32_t errorCode, char* buffer,
                                 std::size_t bufferSize) {
  BoundedWriter out{buffer, bufferSize};
  out.append(gbk::kRuntimeErrorHeading);
  out.append(kCrLf);
  out.append(kCrLf);
  if (errorCode != 0) {
    char digits[kMostDecimalBytes + 1];
    digits[writeDecimal(digits, errorCode)] = '\0';
    out.append(gbk::kErrorCodeLabel);
    out.append(digits);
    out.append(kCrLf);
    out.append(kCrLf);
  }
  if (textLength(message) != 0) {
    out.append(gbk::kErrorMessageLabel);
    out.append(message);
    out.append(kCrLf);
  }
  out.finish();
  return out.needed;
}

void presentFatalErrorOnStderr(TextValue text, TextValue caption) {
  std::string line = gbkToUtf8(caption);
  line += ": ";
  line += gbkToUtf8(text);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void fatalRuntimeError(TextValue message, std::int32_t errorCode) {
  // A fixed buffer: this path must work when the heap is exhausted.
  char text[1024];
  formatFatalErrorText(message, errorCode, text, sizeof text);
  FatalErrorPresenter present = platformServices().fatalErrorPresenter;
  if (present == nullptr) present = presentFatalErrorOnStderr;
  present(text, gbk::kErrorCaption);
  clearExitRoutines();
  std::fflush(nullptr);
  std::_Exit(-1);
}

void reportAllocationFailure(std::size_t byteCount) {
  char digits[kMostDecimalBytes + 1];
  digits[writeDecimal(digits, static_cast<std::uint64_t>(byteCount), false)] = '\0';
  char message[64];
  BoundedWriter out{message, sizeof message};
  out.append(gbk::kAllocationFailedPrefix);
  out.append(digits);
  out.append(gbk::kAllocationFailedSuffix);
  out.finish();
  fatalRuntimeError(message, 0);
}
