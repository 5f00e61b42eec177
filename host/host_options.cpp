/*
 * Turns the command line into a HostOptions in one pass, then refuses combinations that do not go
 * together. Window options are only collected during the pass and handed to the engine's own
 * parser at the end, whose result becomes the final answer. The help text and the default asset
 * folder are provided separately.
 */
#include "host/host_options.h"

#include "host/parse_number.h"
#include "host/program_layout.h"

namespace host {

namespace {
bool isWindowOption(const std::string& a) { return a == "--window" || a == "--fullscreen" || a == "--portrait"; }
}  // namespace

// `out` is filled in as the arguments are read, so after a failure it may hold part of them and
// should not be used. Options not given keep the values `out` came with, and a repeated
// single-value option takes the last one.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::vector<std::string> windowArgs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with a dash, which is how "-"
    // gets through as a file. It moves `i` on so the loop does not read the value as an option;
    // `a` still refers to the option itself.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--no-ads") {
      out.noAds = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--assets") {
      if (!value(out.assetDir)) return fail("--assets needs a folder");
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--screenshot") {
      if (!value(out.screenshot)) return fail("--screenshot needs a file");
    } else if (a == "--module") {
      if (!value(out.modulePath)) return fail("--module needs a file");
    } else if (a == "--seed") {
      // Parsed into a local first, so out.seed stays unset unless the number is good; an unset
      // seed differs from a seed of 0.
      uint32_t seed = 0;
      if (!value(v) || !parseNumber(v, seed)) return fail("--seed needs a whole number");
      out.seed = seed;
    } else if (a == "--headless") {
      out.headless = true;
      // The seconds are optional, so the next argument is consumed only when it parses as a
      // number: "--headless 5" skips the 5, while "--headless --no-ads" leaves --no-ads for the
      // next turn.
      if (i + 1 < args.size() && parseNumber(args[i + 1], out.headlessSeconds)) ++i;
    } else if (a == "--script") {
      if (!value(out.script)) return fail("--script needs a file (or -)");
    } else if (a == "--trace") {
      if (!value(out.trace)) return fail("--trace needs a file (or -)");
    } else if (a == "--stats") {
      if (!value(out.stats)) return fail("--stats needs a file (or -)");
    } else if (a == "--write-image-usage") {
      if (!value(out.imageUsage)) return fail("--write-image-usage needs a file");
    } else if (a == "--fast") {
      out.fast = true;
    } else if (a == "--repeat") {
      if (!value(v) || !parseNumber(v, out.repeat) || out.repeat < 1) return fail("--repeat needs a count of 1 or more");
    } else if (a == "--record") {
      if (!value(out.record)) return fail("--record needs a file");
    } else if (isWindowOption(a)) {
      windowArgs.push_back(a);
      if (a == "--window") {
        if (!value(v)) return fail("--window needs WIDTHxHEIGHT");
        // The size follows its option directly in the list, so the window parser sees the pair as
        // it was typed.
        windowArgs.push_back(v);
      }
    } else {
      return fail("unknown option " + a);
    }
  }
  // Combinations are checked after the loop, when every option is known, so their order on the
  // command line does not matter.
  if (!out.record.empty() && (out.headless || !out.script.empty()))
    return fail("--record records a played desktop session (not with --headless or --script)");
  if (!out.stats.empty() && (out.headless || out.script.empty()))
    return fail("--stats measures a script replayed in a window (--script without --headless)");
  if (out.fast && (out.headless || out.script.empty()))
    return fail("--fast speeds up a script replayed in a window (--script without --headless)");
  // Standard input cannot be read again for a second pass, so "-" is refused here. "--repeat 1"
  // equals the default and passes with any mode.
  if (out.repeat > 1 && (out.headless || out.script.empty() || out.script == "-"))
    return fail("--repeat replays a script file in a window (--script FILE without --headless)");
  // The reverse of the replay checks above: this one requires --headless, and a script as well.
  if (!out.imageUsage.empty() && (!out.headless || out.script.empty()))
    return fail("--write-image-usage goes with --headless --script");
  return eng::platform::parseWindowOptions(windowArgs, out.window, error);
}

// The defaults are written out by hand, such as the 10 seconds of HostOptions::headlessSeconds, so
// a changed default must be changed here too.
std::string usage() {
  return "usage: playday [options]\n"
         "  --assets DIR       asset folder (default: the pack of this program: build/assets, or\n"
         "                     share/playday when installed)\n"
         "  --data-dir DIR     folder of the stored settings (default: $XDG_DATA_HOME/playday,\n"
         "                     or ~/.local/share/playday)\n"
         "  --seed N           seed of the random engine\n"
         "  --no-ads           a host without ads: none ever loads, and the game is told so\n"
         "  --portrait         portrait window (768 x 1024 design)\n"
         "  --window WxH       window size in pixels\n"
         "  --fullscreen       start full screen (F11 toggles)\n"
         "  --headless [SECS]  run without a window for SECS seconds of game time (default 10)\n"
         "  --screenshot FILE  headless: write the last frame (with the host's overlays) as a PNG\n"
         "  --module FILE      game module (default: libplayday_game.so beside the program, or in\n"
         "                     lib/playday when installed)\n"
         "  --script FILE|-    run the driver script (- reads standard input): headless with\n"
         "                     --headless, else replayed in a window, one 1/60 s step per frame\n"
         "                     at 60 frames a second\n"
         "  --fast             window replay: draw the frames as fast as they are made\n"
         "  --trace FILE|-     driver: write the JSON Lines trace (- writes standard output)\n"
         "  --stats FILE|-     window replay: write its frame times and peak memory (- writes\n"
         "                     standard error)\n"
         "  --repeat N         window replay: run the script N times in one process and window\n"
         "                     (figures per pass, the peak memory of each its own)\n"
         "  --write-image-usage FILE\n"
         "                     headless driver: after the script, write the images each scene\n"
         "                     loaded (the image usage list the build puts beside the asset pack)\n"
         "  --record FILE      desktop: write the session as a driver script to replay headless\n";
}

// HostOptions::assetDir is not consulted, so a caller has to apply an --assets choice itself.
std::string defaultAssetDir() { return layoutAround(programFolder()).assetFolder; }

}  // namespace host
