// The script language: what each line means, and the lines the driver refuses.
#include "host/driver_script.h"

#include <gtest/gtest.h>

namespace {

using host::parseScriptLine;
using host::ScriptOp;

// One accepted line and the complete command it must parse to. Every row states all the fields, so
// a value that lands in the wrong one fails as surely as a wrong value.
struct GoodLine {
  const char* line;
  ScriptOp op;
  // Numeric arguments in the order written, compared with exact equality. For "until" this is the
  // timeout, which is 120 when the line gives none.
  std::vector<double> numbers;
  // The word argument, such as a scene name or a file path. "host banner 90" keeps its 90 here as
  // text and leaves the numbers empty.
  const char* text;
  // True only for a switch set to "on". It is false both for "off" and for commands without a
  // switch, so it means something only together with the op.
  bool on;
};

// Besides the plain forms, the rows pin leading blanks, a trailing comment, negative coordinates
// and the inclusive time limit: 86400 passes here, while 86400.5 is refused below.
const GoodLine kGood[] = {
    {"wait 1.5", ScriptOp::Wait, {1.5}, "", false},
    {"  tap 512 384   # the play button", ScriptOp::Tap, {512, 384}, "", false},
    {"down -3 4.25", ScriptOp::Down, {-3, 4.25}, "", false},
    {"move 10 20", ScriptOp::Move, {10, 20}, "", false},
    {"up 10 20", ScriptOp::Up, {10, 20}, "", false},
    {"drag 1 2 3 4 0.5", ScriptOp::Drag, {1, 2, 3, 4, 0.5}, "", false},
    {"key back", ScriptOp::KeyBack, {}, "", false},
    {"app background", ScriptOp::Background, {}, "", false},
    {"app foreground", ScriptOp::Foreground, {}, "", false},
    {"host interstitial on", ScriptOp::HostInterstitial, {}, "", true},
    {"host icon off", ScriptOp::HostIcon, {}, "", false},
    {"host ad-free on", ScriptOp::HostAdFree, {}, "", true},
    {"host banner 90", ScriptOp::HostBanner, {}, "90", false},
    {"host reward-loaded", ScriptOp::RewardLoaded, {}, "", false},
    {"host reward-failed", ScriptOp::RewardFailed, {}, "", false},
    {"host reward-earned", ScriptOp::RewardEarned, {}, "", false},
    {"until scene MainScreen", ScriptOp::Until, {120}, "MainScreen", false},
    {"until scene Ad_Popup timeout 7", ScriptOp::Until, {7}, "Ad_Popup", false},
    {"expect scene FoodDish", ScriptOp::Expect, {}, "FoodDish", false},
    {"screenshot out/a.png", ScriptOp::Screenshot, {}, "out/a.png", false},
    {"dump", ScriptOp::Dump, {}, "", false},
    {"sync", ScriptOp::Sync, {}, "", false},
    {"seed 42", ScriptOp::Seed, {42}, "", false},
    {"wait 86400", ScriptOp::Wait, {86400}, "", false},
    {"until scene MainScreen timeout 86400", ScriptOp::Until, {86400}, "MainScreen", false},
};

TEST(DriverScript, EveryCommandParses) {
  for (const GoodLine& g : kGood) {
    // Starts non-empty so that the check below proves a successful parse clears the message.
    std::string error = "stale";
    const auto c = parseScriptLine(g.line, &error);
    // Must be fatal, because the lines below dereference the result.
    ASSERT_TRUE(c.has_value()) << g.line << ": " << error;
    EXPECT_TRUE(error.empty()) << g.line;
    EXPECT_EQ(c->op, g.op) << g.line;
    EXPECT_EQ(c->numbers, g.numbers) << g.line;
    EXPECT_EQ(c->text, g.text) << g.line;
    EXPECT_EQ(c->on, g.on) << g.line;
  }
}

// No command with an empty error means there is nothing to run; a refused line also gives no
// command but sets the error. A caller has to look at both to tell them apart.
TEST(DriverScript, BlankAndCommentLinesAreNoCommands) {
  for (const char* line : {"", "   ", "# tap 1 2", "\t# only a comment"}) {
    std::string error = "stale";
    EXPECT_FALSE(parseScriptLine(line, &error).has_value()) << line;
    EXPECT_TRUE(error.empty()) << line;
  }
}

TEST(DriverScript, MalformedLinesAreRefusedWithTheReason) {
  const struct {
    const char* line;
    // A fragment the message must contain, not the whole of it. The range rows include the closing
    // quote and the limit, since "wait S" alone would also match the message for a badly formed
    // wait.
    const char* reason;
  } kBad[] = {
      {"wiat 1", "unknown command"},
      {"wait", "wait S"},
      {"wait -1", "wait S"},
      {"wait 1s", "wait S"},
      {"tap 1", "tap X Y"},
      {"tap 1 2 3", "tap X Y"},
      {"tap x 2", "tap X Y"},
      {"drag 1 2 3 4", "drag X1 Y1 X2 Y2 S"},
      {"drag 1 2 3 4 -0.5", "drag X1 Y1 X2 Y2 S"},
      {"key home", "unknown command"},
      {"app sleep", "unknown command"},
      {"host interstitial maybe", "unknown command"},
      {"host banner", "unknown command"},
      {"until MainScreen", "unknown command"},
      {"until scene MainScreen timeout", "until scene NAME [timeout S]"},
      {"until scene MainScreen timeout -2", "until scene NAME [timeout S]"},
      {"expect scene A B", "expect scene NAME"},
      {"screenshot", "unknown command"},
      {"seed 1.5", "seed N"},
      {"dump now", "unknown command"},
      // Times too long for any run (a day of game time at most): refused, not rounded away.
      {"wait 1e300", "wait S\": S is at most 86400 s"},
      {"wait 1e17", "wait S\": S is at most 86400 s"},
      {"wait 86400.5", "wait S\": S is at most 86400 s"},
      {"drag 1 2 3 4 1e20", "drag X1 Y1 X2 Y2 S\": S is at most 86400 s"},
      {"until scene MainScreen timeout 1e300", "until scene NAME timeout S\": S is at most 86400 s"},
      {"wait inf", "wait S"},
      {"wait nan", "wait S"},
  };
  for (const auto& b : kBad) {
    // Fresh for each row, so a reason left by an earlier line cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(parseScriptLine(b.line, &error).has_value()) << b.line;
    EXPECT_NE(error.find(b.reason), std::string::npos) << b.line << " -> " << error;
  }
}

}  // namespace
