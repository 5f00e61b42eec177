// Driver scripts, line by line.
#include <cmath>
#include <sstream>

#include "fuzz_input.h"
#include "host/driver_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(fuzz::text(data, size));
  for (std::string line; std::getline(in, line);) {
    std::string error;
    const auto c = host::parseScriptLine(line, &error);
    if (!c) continue;
    for (double n : c->numbers)
      if (!std::isfinite(n)) __builtin_trap();
    // Durations a command runs for stay within a day of game time.
    if ((c->op == host::ScriptOp::Wait || c->op == host::ScriptOp::Until) && c->numbers[0] > host::kLongestDuration)
      __builtin_trap();
  }
  return 0;
}
