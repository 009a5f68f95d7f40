/*
 * Checks the exit-routine list through its free functions: routines run in the order first
 * registered, a repeat registration adds nothing, running empties the list, and clearing drops
 * routines without running them.
 */
#include "base/exit_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each routine appends its own letter, so the string shows which routines ran and in what order.
std::string gCalls;
void first() { gCalls += 'a'; }
void second() { gCalls += 'b'; }

class ExitRoutinesTest : public testing::Test {
 protected:
  void SetUp() override {
    clearExitRoutines();
    gCalls.clear();
  }
  void TearDown() override { clearExitRoutines(); }
};

TEST_F(ExitRoutinesTest, RunOnceInRegistrationOrderWithoutDuplicates) {
  registerExitRoutine(second);
  registerExitRoutine(first);
  registerExitRoutine(second);  // already listed: changes nothing
  runExitRoutines();
  EXPECT_EQ(gCalls, "ba");
  runExitRoutines();  // the list was emptied
  EXPECT_EQ(gCalls, "ba");
}

TEST_F(ExitRoutinesTest, ClearingEmptiesWithoutRunning) {
  registerExitRoutine(first);
  clearExitRoutines();
  runExitRoutines();
  EXPECT_EQ(gCalls, "");
}

}  // namespace
