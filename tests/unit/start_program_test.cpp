/*
 * Checks that StartProgram runs the start-up steps in the order the fake platform journals and
 * returns 0, and that ShutDownProgram destroys the voice before shutting down. A second test
 * checks that a window which cannot be built ends the process with status -1 and an error message.
 */
#include "app/start_program.h"

#include <gtest/gtest.h>

#include "base/exit_routines.h"
#include "fakes/fake_platform.h"
#include "speech/voice.h"

namespace {

TEST(StartProgramTest, RunsTheStartUpInOrderAndShutsDownAfterTheLoop) {
  fakes::FakePlatform platform;
  clearExitRoutines();
  EXPECT_EQ(StartProgram(), 0);
  // The created event resets the Voice before the window is first shown.
  EXPECT_EQ(platform.journal, (fakes::Journal{"prepare", "create voice", "create", "destroy voice",
                                              "create voice", "show", "loop"}));
  platform.journal.clear();
  ShutDownProgram();
  EXPECT_EQ(platform.journal, (fakes::Journal{"destroy voice", "shut down"}));
  EXPECT_EQ(programVoice(), nullptr);
}

// An exit code of -1 appears as 255 where the status keeps only one unsigned byte, so either form
// is accepted.
bool exitedWithMinusOne(int status) {
  return testing::ExitedWithCode(255)(status) || testing::ExitedWithCode(-1)(status);
}

void startWithAWindowThatCannotBeBuilt() {
  fakes::FakePlatform platform;
  platform.windows.failCreate = true;
  StartProgram();
}

TEST(StartProgramDeathTest, AWindowThatCannotBeBuiltIsFatal) {
  // The threadsafe style runs the death test in a freshly started process rather than a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithAWindowThatCannotBeBuilt(), exitedWithMinusOne,
              u8"错误信息：载入启动窗口失败");
}

}  // namespace
