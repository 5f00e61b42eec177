#pragma once
// Runs the playday program on a script (headless, or replayed in a window of SDL's dummy video
// driver) and reads back its exit status, its standard error and its trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/temp_folder.h"

namespace drivertest {

struct PlayRun {
  int status = -1;
  std::string err;
  std::vector<nlohmann::json> trace;

  // Events of one kind, in order.
  std::vector<nlohmann::json> events(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : trace)
      if (e["ev"] == ev) out.push_back(e);
    return out;
  }
  // "op name" of every scene event.
  std::vector<std::string> scenes() const {
    std::vector<std::string> out;
    for (const auto& e : events("scene")) out.push_back(e["op"].get<std::string>() + " " + e["name"].get<std::string>());
    return out;
  }
};

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& p) {
  std::vector<nlohmann::json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    out.push_back(nlohmann::json::parse(line));
  }
  return out;
}

// How the program shows the script: headless, or in a window that needs no display.
enum class Shown { Headless, DummyWindow };

// A fresh folder per test for scripts, traces and stored settings.
class DriverTest : public ::testing::Test {
 protected:

  // Runs `playday --headless --script ... --trace ...` (plus `extra` options) on the script text
  // with its own settings folder `data` (under dir).
  PlayRun play(const std::string& script, const std::string& extra = "", const std::string& data = "data",
               Shown shown = Shown::Headless) {
    const auto scriptFile = dir / "run.script";
    std::ofstream(scriptFile) << script;
    return playFile(scriptFile, extra, data, shown);
  }
  PlayRun playFile(const std::filesystem::path& scriptFile, const std::string& extra = "", const std::string& data = "data",
                   Shown shown = Shown::Headless) {
    const auto traceFile = dir / "run.jsonl";
    const auto errFile = dir / "run.err";
    const std::string program = shown == Shown::Headless ? std::string(PLAYDAY_BIN_DIR) + "/playday --headless"
                                                         : "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(PLAYDAY_BIN_DIR) + "/playday";
    const std::string cmd = program + " --script '" + scriptFile.string() +
                            "' --trace '" + traceFile.string() + "' --data-dir '" + (dir / data).string() + "' " +
                            extra + " 2> '" + errFile.string() + "'";
    PlayRun r;
    std::filesystem::remove(traceFile);  // a run that stops before its trace leaves none
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readFile(errFile);
    r.trace = readTrace(traceFile);
    return r;
  }

  test_support::TempFolder folder{"driver"};
  std::filesystem::path dir = folder.path();
};

}  // namespace drivertest
