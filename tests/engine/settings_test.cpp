#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("playday-settings-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(SettingsTest, MissingFileMeansDefaultsAndValuesSurviveAReopen) {
  Settings& s = Settings::get();
  s.open(dir.string());
  EXPECT_FALSE(s.getBool("FirstTimeRateUs"));
  EXPECT_TRUE(s.getBool("FirstTimeRateUs", true));
  EXPECT_EQ(s.getInt("DressUp_key_1_2", 7), 7);
  s.setBool("FirstTimeRateUs", true);
  s.setInt("DressUp_key_1_2", 1);
  s.open(dir.string());
  EXPECT_TRUE(s.getBool("FirstTimeRateUs"));
  EXPECT_EQ(s.getInt("DressUp_key_1_2"), 1);
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideWithALogLineAndDefaultsApply) {
  fs::create_directories(dir);
  { std::ofstream(dir / "settings.json") << "{\"FirstTimeRateUs\": tr"; }
  std::string logged;
  LogSink old = setLogSink([&](LogLevel, const std::string& m) { logged += m; });
  Settings::get().open(dir.string());
  setLogSink(old);
  EXPECT_FALSE(Settings::get().getBool("FirstTimeRateUs"));
  EXPECT_NE(logged.find("settings.json"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "settings.json.corrupt"));
  Settings::get().setBool("FirstTimeRateUs", true);  // and the store works again
  EXPECT_TRUE(nlohmann::json::parse(readAll(dir / "settings.json"))["FirstTimeRateUs"].get<bool>());
}

TEST_F(SettingsTest, WritesObserved) {
  std::string seen;
  Settings& s = Settings::get();
  s.open(dir.string());
  s.setWriteHook([&](const std::string& k, const std::string& v) { seen += k + "=" + v + ";"; });
  s.setInt("SaloonView_key_1_2", 1);
  s.setBool("FirstTimeRateUs", false);
  s.setWriteHook(nullptr);
  EXPECT_EQ(seen, "SaloonView_key_1_2=1;FirstTimeRateUs=false;");
}

TEST_F(SettingsTest, KilledWriterNeverLeavesATornFile) {
  // A child rewrites the store as fast as it can; it is killed at a random moment, many times.
  // The file must always parse and hold one of the values written.
  Settings::get().open(dir.string());
  Settings::get().setInt("counter", 0);
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Settings& s = Settings::get();
      s.open(dir.string());
      for (int i = 1;; ++i) {
        s.setInt("counter", i);
        s.setInt("padding_" + std::to_string(i % 50), i);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + (round * 997) % 9000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string text = readAll(dir / "settings.json");
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << "round " << round << ": " << text;
    ASSERT_TRUE(doc.contains("counter"));
    EXPECT_GE(doc["counter"].get<int>(), 0);
  }
}

TEST_F(SettingsTest, TextValuesSurviveAReopenAndOtherKindsAnswerTheDefault) {
  Settings& s = Settings::get();
  s.open(dir.string());
  EXPECT_EQ(s.getString("ChannelPageUrl", "https://a.example/"), "https://a.example/");
  s.setString("ChannelPageUrl", "https://b.example/kids \"channel\"");
  s.setInt("DressUp_key_1_2", 1);
  s.open(dir.string());
  EXPECT_EQ(s.getString("ChannelPageUrl"), "https://b.example/kids \"channel\"");
  EXPECT_EQ(s.getString("DressUp_key_1_2", "none"), "none");
  EXPECT_EQ(s.getInt("ChannelPageUrl", 5), 5);
  // A file written by hand with a text value is read as text.
  std::ofstream(dir / "settings.json") << "{\"ChannelPageUrl\": \"https://c.example/\", \"FirstTimeRateUs\": true}\n";
  s.open(dir.string());
  EXPECT_EQ(s.getString("ChannelPageUrl"), "https://c.example/");
  EXPECT_TRUE(s.getBool("FirstTimeRateUs"));
}
