#include "base/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/exit_routines.h"
#include "base/platform_services.h"
#include "base/program_heap.h"
#include "base/text_encoding.h"

namespace {

std::string boxText(TextValue message, std::int32_t code) {
  char buffer[512];
  const std::size_t needed = formatFatalErrorText(message, code, buffer, sizeof buffer);
  EXPECT_LT(needed, sizeof buffer);
  return gbkToUtf8(buffer);
}

struct BoxCase {
  const char* name;
  const char* message;  // GBK
  std::int32_t code;
  const char* expected;  // UTF-8
};

class FatalErrorTextTest : public testing::TestWithParam<BoxCase> {};

TEST_P(FatalErrorTextTest, IsBuiltLineByLine) {
  EXPECT_EQ(boxText(GetParam().message, GetParam().code), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FatalErrorTextTest,
    testing::Values(BoxCase{"allocation",
                            "\xB7\xD6\xC5\xE4 24 \xD7\xD6\xBD\xDA\xC4\xDA\xB4\xE6\xCA\xA7\xB0\xDC!",
                            0, u8"运行时出错!\r\n\r\n错误信息：分配 24 字节内存失败!\r\n"},
                    BoxCase{"code_and_message", "x", -7,
                            u8"运行时出错!\r\n\r\n错误代码：-7\r\n\r\n错误信息：x\r\n"},
                    BoxCase{"code_only", "", 2147483647,
                            u8"运行时出错!\r\n\r\n错误代码：2147483647\r\n\r\n"},
                    BoxCase{"neither", nullptr, 0, u8"运行时出错!\r\n\r\n"}),
    [](const testing::TestParamInfo<BoxCase>& p) { return std::string(p.param.name); });

TEST(FatalErrorTextTest, CutsToTheBufferAndSaysWhatItNeeded) {
  char small[8];
  const std::size_t needed = formatFatalErrorText("abc", 0, small, sizeof small);
  EXPECT_EQ(needed, 11u + 4u + 10u + 3u + 2u);
  EXPECT_EQ(std::string(small).size(), 7u);
}

// The box text goes to stderr in these tests (no platform presenter), so a
// death test can read it. An exit routine that ran would change the status.
void exitRoutineThatMustNotRun() { std::_Exit(3); }

void allocateAndFail() {
  registerExitRoutine(exitRoutineThatMustNotRun);
  failNextAllocationOfSizeForTesting(24);
  allocateText(24);
}

bool exitedWithMinusOne(int status) {
  // -1 is 255 to a POSIX parent and 0xFFFFFFFF to a Windows one.
  return testing::ExitedWithCode(255)(status) || testing::ExitedWithCode(-1)(status);
}

TEST(FatalErrorDeathTest, FailedAllocationShowsTheBoxAndEndsWithMinusOneSkippingExitRoutines) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(allocateAndFail(), exitedWithMinusOne, u8"错误: 运行时出错!");
  EXPECT_EXIT(allocateAndFail(), exitedWithMinusOne, u8"错误信息：分配 24 字节内存失败!");
}

TEST(FatalErrorDeathTest, ReportsTheCodeGiven) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fatalRuntimeError("m", 42), exitedWithMinusOne, u8"错误代码：42");
}

// Stands in for a platform's box; marks its output so that it cannot be
// taken for the stderr fallback.
void presentInPlatformBox(TextValue text, TextValue caption) {
  const std::string line = "platform box " + gbkToUtf8(caption) + " " + gbkToUtf8(text);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

void failThroughThePlatformsPresenter() {
  platformServices().fatalErrorPresenter = presentInPlatformBox;
  fatalRuntimeError("m", 42);
}

TEST(FatalErrorDeathTest, ThePlatformsPresenterShowsTheBoxWhenThereIsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(failThroughThePlatformsPresenter(), exitedWithMinusOne,
              u8"platform box 错误 运行时出错!");
}

}  // namespace
