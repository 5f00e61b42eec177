// The first minutes at the program: a missing or empty asset folder stops it with one line, the
// no-ads start reaches the main screen on the ready path, and the headless summary tells missing
// assets and a blank frame apart from a good run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/host/driver_fixture.h"

namespace {

using drivertest::DriverTest;

// Fewer colours than this and the frame shows no art (CI's first-run check uses the same bound).
constexpr int kPictureColours = 256;

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

class FirstRun : public DriverTest {
 protected:
  // `playday --headless ...` with its own settings folder.
  ProgramRun playday(const std::string& options) {
    const auto outFile = dir / "out.txt", errFile = dir / "err.txt";
    const std::string cmd = std::string(PLAYDAY_BIN_DIR) + "/playday --data-dir '" + (dir / "data").string() + "' " +
                            options + " > '" + outFile.string() + "' 2> '" + errFile.string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, drivertest::readFile(outFile), drivertest::readFile(errFile)};
  }
  static std::string sceneOf(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("scene (\\w+)")) ? m[1].str() : "";
  }
};

TEST_F(FirstRun, MissingOrEmptyAssetFolderStopsAtOnceWithOneLine) {
  const auto empty = dir / "empty";
  std::filesystem::create_directories(empty);
  for (const auto& folder : {empty, dir / "absent"}) {
    SCOPED_TRACE(folder.string());
    const ProgramRun r = playday("--headless 5 --assets '" + folder.string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.out.empty()) << r.out;  // stopped before the game ran
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(folder.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("./scripts/play.sh"), std::string::npos) << r.err;
  }
}

TEST_F(FirstRun, NoAdsReachesTheMainScreenOnTheReadyPath) {
  // An interstitial found at the first check (1.5 s) leaves 99 ticks of 0.05 s: 6.45 s.
  EXPECT_EQ(sceneOf(playday("--no-ads --headless 6.3").out), "LoadingScreenStart");
  const ProgramRun r = playday("--no-ads --headless 6.6");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sceneOf(r.out), "MainScreen") << r.out;
}

TEST_F(FirstRun, SummaryCountsMissingAssetsAndTheScreenshotsColours) {
  const std::regex summary("assets missing\\n");
  const std::regex colours("\\(\\d+ x \\d+, (\\d+) colours\\)");
  std::smatch m;

  // The generated pack: nothing missing, a picture of many colours.
  const ProgramRun good = playday("--headless 3 --screenshot '" + (dir / "good.png").string() + "'");
  ASSERT_EQ(good.status, 0) << good.err;
  EXPECT_NE(good.out.find(", 0 assets missing\n"), std::string::npos) << good.out;
  ASSERT_TRUE(std::regex_search(good.out, m, colours)) << good.out;
  EXPECT_GE(std::stoi(m[1].str()), kPictureColours);

  // A folder that holds only an unrelated file: every image is missing, the frame is black but
  // for the percentage label.
  const auto stray = dir / "stray";
  std::filesystem::create_directories(stray);
  std::ofstream(stray / "readme.txt") << "not an asset\n";
  const ProgramRun bad = playday("--headless 3 --assets '" + stray.string() + "' --screenshot '" + (dir / "bad.png").string() + "'");
  ASSERT_TRUE(std::regex_search(bad.out, summary)) << bad.out;
  EXPECT_EQ(bad.out.find(", 0 assets missing\n"), std::string::npos) << bad.out;
  ASSERT_TRUE(std::regex_search(bad.out, m, colours)) << bad.out;
  EXPECT_LT(std::stoi(m[1].str()), kPictureColours);  // a lone label at most
}

}  // namespace
