#pragma once
// The driver's script language: one command a line, "#" starts a comment, coordinates in design
// space, times in seconds of game time.
#include <optional>
#include <string>
#include <vector>

namespace host {

enum class ScriptOp {
  Seed,        // seed N (first command only: the random engine's seed before start-up)
  Wait,        // wait S
  Tap,         // tap X Y
  Down,        // down X Y
  Move,        // move X Y
  Up,          // up X Y
  Drag,        // drag X1 Y1 X2 Y2 S
  KeyBack,     // key back
  Background,  // app background
  Foreground,  // app foreground
  HostInterstitial,  // host interstitial on|off
  HostIcon,          // host icon on|off
  HostOverlay,       // host overlay on|off
  HostAdFree,        // host ad-free on|off (a host that has no ads at all)
  HostBanner,        // host banner N
  RewardLoaded,      // host reward-loaded
  RewardFailed,      // host reward-failed
  RewardEarned,      // host reward-earned
  Until,       // until scene NAME [timeout S]
  Expect,      // expect scene NAME
  Screenshot,  // screenshot FILE.png
  Dump,        // dump
  Sync,        // sync
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Sync;
  std::vector<double> numbers;  // coordinates, seconds, the seed
  std::string text;             // scene name, file, banner text
  bool on = false;              // host ... on|off
};

// Parses one line: nullopt for a blank or comment line (and for an error, with the reason in
// `error`, which is cleared on success).
std::optional<ScriptCommand> parseScriptLine(const std::string& line, std::string* error);

// Default limit of `until` (seconds of game time).
inline constexpr double kUntilTimeout = 120;
// The longest time one command may ask for (a day of game time): waits, drags and `until` limits.
inline constexpr double kLongestDuration = 86400;

}  // namespace host
