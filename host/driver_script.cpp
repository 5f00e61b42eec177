/*
 * Turns one line of script text into a command. The line loses its comment and is split into
 * words, which are tried against the tables of numeric, fixed-word and switch commands, then
 * against the irregular forms. No state is kept between lines, so an order such as seed coming
 * first is not checked here.
 */
#include "host/driver_script.h"

#include <cmath>
#include <sstream>

#include "host/parse_number.h"

namespace host {

namespace {
struct Words {
  std::vector<std::string> w;
  size_t size() const { return w.size(); }
  const std::string& operator[](size_t i) const { return w[i]; }
};

Words split(const std::string& line) {
  // Without a '#' find gives npos and substr takes the whole line. A '#' inside a word cuts there
  // too: "dump#x" reads as "dump".
  std::istringstream in(line.substr(0, line.find('#')));
  Words out;
  for (std::string word; in >> word;) out.w.push_back(word);
  return out;
}

// Refuses infinities and NaN, since NaN would pass the range comparisons made later.
bool number(const std::string& s, double& out) {
  return parseNumber(s, out) && std::isfinite(out);
}

// Commands whose arguments are all numbers: the word, the op, how many numbers, and whether the
// last one is a duration (not negative).
struct NumericCommand {
  const char* word;
  ScriptOp op;
  size_t count;
  bool lastIsDuration;
  const char* usage;
};
// seed is marked as a duration just for the check against negative numbers; it has an upper bound
// of its own.
constexpr NumericCommand kNumeric[] = {
    {"wait", ScriptOp::Wait, 1, true, "wait S"},
    {"tap", ScriptOp::Tap, 2, false, "tap X Y"},
    {"down", ScriptOp::Down, 2, false, "down X Y"},
    {"move", ScriptOp::Move, 2, false, "move X Y"},
    {"up", ScriptOp::Up, 2, false, "up X Y"},
    {"drag", ScriptOp::Drag, 5, true, "drag X1 Y1 X2 Y2 S"},
    {"seed", ScriptOp::Seed, 1, true, "seed N"},
};

// Commands of fixed words.
struct WordCommand {
  const char* words;
  ScriptOp op;
};
constexpr WordCommand kWords[] = {
    {"key back", ScriptOp::KeyBack},
    {"app background", ScriptOp::Background},
    {"app foreground", ScriptOp::Foreground},
    {"host reward-loaded", ScriptOp::RewardLoaded},
    {"host reward-failed", ScriptOp::RewardFailed},
    {"host reward-earned", ScriptOp::RewardEarned},
    {"dump", ScriptOp::Dump},
    {"sync", ScriptOp::Sync},
};

// host X on|off
struct SwitchCommand {
  const char* what;
  ScriptOp op;
};
constexpr SwitchCommand kSwitches[] = {
    {"interstitial", ScriptOp::HostInterstitial},
    {"icon", ScriptOp::HostIcon},
    {"overlay", ScriptOp::HostOverlay},
    {"ad-free", ScriptOp::HostAdFree},
};

// Goes through long so that messages say 86400 without a row of decimals.
std::string longest() { return std::to_string(long(kLongestDuration)); }

std::string joined(const Words& w) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) out += (i ? " " : "") + w[i];
  return out;
}

// Needs at least one word, as w[0] is read at once. Each nullopt return leaves a reason in why.
std::optional<ScriptCommand> parseWords(const Words& w, std::string& why) {
  ScriptCommand c;
  const std::string& head = w[0];
  for (const NumericCommand& n : kNumeric) {
    if (head != n.word) continue;
    c.op = n.op;
    // The command word counts too, so "drag" with its 5 numbers needs 6 words. A wrong count skips
    // the loop, and ok guards the later reads of c.numbers.
    bool ok = w.size() == n.count + 1;
    for (size_t i = 1; ok && i < w.size(); ++i) {
      double v = 0;
      ok = number(w[i], v);
      c.numbers.push_back(v);
    }
    if (ok && n.lastIsDuration && c.numbers.back() < 0) ok = false;
    if (ok && n.op == ScriptOp::Seed) {
      // A seed must be whole and fit in 32 bits: 1.5 and 4294967296 are refused. Taking this
      // branch also spares it the one-day limit.
      ok = c.numbers[0] == std::floor(c.numbers[0]) && c.numbers[0] <= 4294967295.0;
    } else if (ok && n.lastIsDuration && c.numbers.back() > kLongestDuration) {
      why = std::string("\"") + n.usage + "\": S is at most " + longest() + " s";
      return std::nullopt;
    }
    if (!ok) why = std::string("expected \"") + n.usage + "\"";
    return ok ? std::optional(c) : std::nullopt;
  }
  // Words are rejoined with single spaces, so extra blanks between "key" and "back" don't matter,
  // but an extra word prevents a match.
  const std::string all = joined(w);
  for (const WordCommand& k : kWords) {
    if (all != k.words) continue;
    c.op = k.op;
    return c;
  }
  if (head == "host" && w.size() == 3) {
    for (const SwitchCommand& s : kSwitches) {
      if (w[1] != s.what) continue;
      // The switch is known but its value is not, so the search ends and the line is reported as
      // an unknown command.
      if (w[2] != "on" && w[2] != "off") break;
      c.op = s.op;
      c.on = w[2] == "on";
      return c;
    }
    if (w[1] == "banner") {
      c.op = ScriptOp::HostBanner;
      c.text = w[2];
      return c;
    }
  }
  if ((head == "until" || head == "expect") && w.size() >= 3 && w[1] == "scene") {
    c.op = head == "until" ? ScriptOp::Until : ScriptOp::Expect;
    c.text = w[2];
    if (w.size() == 3) {
      // Stores the default so that an Until command has its limit in numbers[0] whether or not the
      // script gave one.
      if (c.op == ScriptOp::Until) c.numbers.push_back(kUntilTimeout);
      return c;
    }
    double timeout = 0;
    if (c.op == ScriptOp::Until && w.size() == 5 && w[3] == "timeout" && number(w[4], timeout) && timeout >= 0) {
      if (timeout > kLongestDuration) {
        why = "\"until scene NAME timeout S\": S is at most " + longest() + " s";
        return std::nullopt;
      }
      c.numbers.push_back(timeout);
      return c;
    }
    why = head == "until" ? "expected \"until scene NAME [timeout S]\"" : "expected \"expect scene NAME\"";
    return std::nullopt;
  }
  if (head == "screenshot" && w.size() == 2) {
    c.op = ScriptOp::Screenshot;
    c.text = w[1];
    return c;
  }
  why = "unknown command \"" + all + "\"";
  return std::nullopt;
}
}  // namespace

std::optional<ScriptCommand> parseScriptLine(const std::string& line, std::string* error) {
  // A blank line leaves this empty while a bad line fills it, which lets the caller tell the two
  // nullopt results apart.
  if (error) error->clear();
  const Words w = split(line);
  if (w.size() == 0) return std::nullopt;
  std::string why;
  auto c = parseWords(w, why);
  if (!c && error) *error = why;
  return c;
}

}  // namespace host
