// Every host test starts on the game's globals at their start values, whatever ran before it: the
// drivers of one test program share the linked game module, whose globals (the sub-level, the
// rewarded colours, the locks) would otherwise carry one test's play into the next.
#include <gtest/gtest.h>

#include "game/shell/shell_fixture.h"

namespace {

class ResetGameGlobals : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { testing_shell::resetGlobals(); }
  void OnTestEnd(const ::testing::TestInfo&) override { testing_shell::resetGlobals(); }
};

// Registered while the test program starts, before any test runs.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetGameGlobals);
  return true;
}();

}  // namespace
