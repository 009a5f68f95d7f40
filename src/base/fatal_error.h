// The one way the program gives up: the "错误" box, then the process ends with
// status -1 without running the exit routines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/text_value.h"

[[noreturn]] void fatalRuntimeError(TextValue message, std::int32_t errorCode);

// "分配 N 字节内存失败!" through fatalRuntimeError. Builds the message without
// the heap, since the heap has just failed.
[[noreturn]] void reportAllocationFailure(std::size_t byteCount);

// The box text: "运行时出错!" CR LF CR LF, then "错误代码：" code CR LF CR LF
// when the code is not 0, then "错误信息：" message CR LF when the message is
// not empty. Written into buffer (NUL-terminated, cut to fit); returns the
// length it needed.
std::size_t formatFatalErrorText(TextValue message, std::int32_t errorCode, char* buffer,
                                 std::size_t bufferSize);

// The box is shown by the platform's fatalErrorPresenter (PlatformServices);
// without one, this writes "caption: text" to stderr in UTF-8.
void presentFatalErrorOnStderr(TextValue text, TextValue caption);
