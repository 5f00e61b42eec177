// The playday program driven by scripts: exit status, messages naming the line, and the trace.
#include <gtest/gtest.h>

#include "tests/host/driver_fixture.h"

namespace {

using drivertest::DriverTest;

// Start-up to the main screen with the interstitial reported loaded (the start screen then fills
// its bar fast), a dump of the main screen, and a sync.
constexpr const char* kToMainScreen =
    "host interstitial on\n"
    "until scene MainScreen timeout 20\n"
    "expect scene MainScreen\n"
    "dump\n"
    "sync\n";

TEST_F(DriverTest, KnownShortScriptGivesItsTrace) {
  const drivertest::PlayRun r = play(kToMainScreen, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.front(), (nlohmann::json{{"t", 0.0}, {"ev", "entry"}, {"name", "PlayDay_ModuleEntry"}}));
  EXPECT_EQ(r.scenes(), (std::vector<std::string>{"run LoadingScreenStart", "replace MainScreen"}));
  // The first run stores the rate-us flag as the start screen hands over.
  const auto settings = r.events("setting");
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0]["key"], "FirstTimeRateUs");
  EXPECT_EQ(settings[0]["value"], true);
  // The start screen asks the host every second, from 1.5 s on, whether the interstitial is in;
  // the answer is the scripted one.
  const auto host = r.events("host");
  ASSERT_FALSE(host.empty());
  EXPECT_EQ(host[0]["method"], "isLoadinterstitialAd");
  EXPECT_EQ(host[0]["sig"], "()Ljava/lang/String;");
  EXPECT_EQ(host[0]["args"], nlohmann::json::array());
  EXPECT_EQ(host[0]["result"], "YES");
  EXPECT_NEAR(host[0]["t"].get<double>(), 1.5, 0.02);
  // The music starts with the game and loops.
  const auto sounds = r.events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0]["op"], "play");
  EXPECT_EQ(sounds[0]["loop"], true);
  EXPECT_TRUE(r.events("asset").empty()) << r.events("asset").front();
  // Times never go back; the dump and the sync come last, one frame after the replacement was
  // asked for (the new scene runs from the next frame on).
  for (size_t i = 1; i < r.trace.size(); ++i) EXPECT_GE(r.trace[i]["t"], r.trace[i - 1]["t"]) << i;
  ASSERT_GE(r.trace.size(), 2u);
  const auto& dump = r.trace[r.trace.size() - 2];
  EXPECT_EQ(r.trace.back()["ev"], "sync");
  ASSERT_EQ(dump["ev"], "dump");
  EXPECT_NEAR(dump["t"].get<double>() - r.events("scene").back()["t"].get<double>(), 1.0 / 60, 0.002);
  const auto& scene = dump["nodes"].at(0);
  EXPECT_EQ(scene["class"], "Scene");
  const auto& layer = scene["children"].at(0);
  EXPECT_EQ(layer["class"], "MainScreen");
  EXPECT_EQ(layer["box"], (nlohmann::json{0.0, 0.0, 1024.0, 768.0}));
  bool playButton = false;
  for (const auto& n : layer["children"]) {
    if (n.value("image", "") != "TQD_200621_MSPlayBtn.png") continue;
    playButton = true;
    EXPECT_EQ(n["class"], "Sprite");
    EXPECT_EQ(n["visible"], true);
    EXPECT_GE(n["actions"].get<int>(), 1) << "the play button rises";
    EXPECT_EQ(n["box"].size(), 4u);
  }
  EXPECT_TRUE(playButton) << layer.dump();
}

TEST_F(DriverTest, SameScriptAndSeedGiveTheSameTrace) {
  const drivertest::PlayRun a = play(kToMainScreen, "--seed 9", "a");
  const drivertest::PlayRun b = play(kToMainScreen, "--seed 9", "b");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.trace, b.trace);
}

TEST_F(DriverTest, MalformedLineEndsTheRunNamingIt) {
  const drivertest::PlayRun r = play("wait 0.5\n# fine so far\ntap 100\nsync\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("script line 3"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("tap X Y"), std::string::npos) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back()["ev"], "error");
  EXPECT_NE(r.trace.back()["msg"].get<std::string>().find("line 3"), std::string::npos);
  EXPECT_TRUE(r.events("sync").empty()) << "nothing runs after the bad line";
}

TEST_F(DriverTest, FailedUntilEndsTheRunAtItsTimeout) {
  const drivertest::PlayRun r = play("wait 1\nuntil scene FoodDish timeout 2\nsync\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("FoodDish"), std::string::npos) << r.err;
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back()["ev"], "error");
  EXPECT_NEAR(r.trace.back()["t"].get<double>(), 3.0, 0.02);
  EXPECT_TRUE(r.events("sync").empty());
}

TEST_F(DriverTest, FailedExpectEndsTheRun) {
  const drivertest::PlayRun r = play("expect scene MainScreen\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 1: expected scene MainScreen, running: LoadingScreenStart"), std::string::npos)
      << r.err;
}

TEST_F(DriverTest, ScreenshotIsWrittenAndAnUnwritableOneFails) {
  const auto png = dir / "shot.png";
  drivertest::PlayRun r = play("wait 0.5\nscreenshot " + png.string() + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::filesystem::file_size(png), 100u);
  r = play("screenshot " + (dir / "no" / "such" / "folder.png").string() + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 1"), std::string::npos) << r.err;
  // A device that takes the file but not its bytes: the write fails when the file is closed.
  r = play("screenshot /dev/full\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("script line 1: cannot write the screenshot /dev/full"), std::string::npos) << r.err;
}

TEST_F(DriverTest, DrivenThroughStandardInputAndOutput) {
  const auto out = dir / "out.jsonl";
  const std::string cmd = "printf 'wait 0.1\\nsync\\nwait 0.1\\nsync\\n' | " + std::string(PLAYDAY_BIN_DIR) +
                          "/playday --headless --script - --trace - --data-dir '" + (dir / "d").string() + "' > '" +
                          out.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const auto trace = drivertest::readTrace(out);
  std::vector<double> syncs;
  for (const auto& e : trace)
    if (e["ev"] == "sync") syncs.push_back(e["t"]);
  EXPECT_EQ(syncs, (std::vector<double>{0.1, 0.2}));
}

}  // namespace

namespace {

TEST_F(DriverTest, HostCommandsReachTheGameAndEntryPointsAreTraced) {
  const drivertest::PlayRun r = play(
      "host icon on\nhost banner 90\nhost interstitial on\nuntil scene MainScreen timeout 20\n"
      "host reward-loaded\nhost reward-earned\nsync\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> entries;
  for (const auto& e : r.events("entry")) entries.push_back(e["name"]);
  EXPECT_EQ(entries, (std::vector<std::string>{"PlayDay_ModuleEntry",
                                               "Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded",
                                               "Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward"}));
  // The main screen asks for the icon ad and is answered as the script said.
  bool iconAsked = false;
  for (const auto& h : r.events("host"))
    if (h["method"] == "isIconLoaded") iconAsked = iconAsked || h["result"] == "YES";
  EXPECT_TRUE(iconAsked);
}

// The main screen has landscape places only: a portrait window shows it on the landscape
// design, whole, with bands above and below.
TEST_F(DriverTest, PortraitFitsALandscapeOnlySceneWhole) {
  const drivertest::PlayRun r = play("host interstitial on\nuntil scene MainScreen timeout 20\ndump\n", "--portrait");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.events("dump");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["nodes"][0]["children"][0]["box"], (nlohmann::json{0.0, 0.0, 1024.0, 768.0}));
}

}  // namespace
