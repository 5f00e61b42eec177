/*
 * Runs the one shared Settings store against real files in a temporary folder. A test opens the
 * store on that folder, sets values, then either opens it again or parses settings.json itself, so
 * what it checks has been through the disk and not only through memory. The writing mode, the
 * write hook and the log sink outlive a single test, so each must be put back before the locals it
 * captured go away. Some tests fork a child that writes until it is killed, and the parent then
 * judges the file left behind. The later tests repeat the main promises with writes handed to a
 * background thread, where flush is the point at which a value counts as stored.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "common/temp_folder.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The store is shared by the tests in this process, so a test that stopped early could leave it
  // in background mode. Both ends set it back to writing within the call.
  void SetUp() override { Settings::get().writeInBackground(false); }
  // Switching off also writes whatever is pending. GoogleTest calls this before the fixture's
  // members are destroyed, so that last write comes ahead of the destructor of tmp.
  void TearDown() override { Settings::get().writeInBackground(false); }
  // Must stay declared before dir: members are initialised in the order of declaration, and dir is
  // computed from tmp.
  test_support::TempFolder tmp{"settings"};
  fs::path dir = tmp / "data";  // not made yet, as on a first run
};

// Gives the exact bytes, with no line end translation. A file that cannot be opened gives an empty
// string and no error, so callers notice a missing file when the parse or comparison fails.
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
  // 7 is neither zero nor the value stored below, so the answer can only be the caller's default.
  EXPECT_EQ(s.getInt("DressUp_key_1_2", 7), 7);
  s.setBool("FirstTimeRateUs", true);
  s.setInt("DressUp_key_1_2", 1);
  // Opening reads the folder's file again, so the two checks below depend on what the sets wrote.
  s.open(dir.string());
  EXPECT_TRUE(s.getBool("FirstTimeRateUs"));
  EXPECT_EQ(s.getInt("DressUp_key_1_2"), 1);
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideWithALogLineAndDefaultsApply) {
  // An ofstream does not create folders, so the folder has to exist before the cut-off file can be
  // written.
  fs::create_directories(dir);
  { std::ofstream(dir / "settings.json") << "{\"FirstTimeRateUs\": tr"; }
  std::string logged;
  // The sink holds a reference to the local string, so the old one goes back right after the open.
  LogSink old = setLogSink([&](LogLevel, const std::string& m) { logged += m; });
  Settings::get().open(dir.string());
  setLogSink(old);
  EXPECT_FALSE(Settings::get().getBool("FirstTimeRateUs"));
  EXPECT_NE(logged.find("settings.json"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "settings.json.corrupt"));
  Settings::get().setBool("FirstTimeRateUs", true);  // and the store works again
  // parse throws on broken text and get throws on another type, so this also shows that the new
  // file is whole JSON with a real boolean.
  EXPECT_TRUE(nlohmann::json::parse(readAll(dir / "settings.json"))["FirstTimeRateUs"].get<bool>());
}

TEST_F(SettingsTest, WritesObserved) {
  std::string seen;
  Settings& s = Settings::get();
  s.open(dir.string());
  // The hook refers to a local while the store lives on, so it has to be cleared before the test
  // returns.
  s.setWriteHook([&](const std::string& k, const std::string& v) { seen += k + "=" + v + ";"; });
  s.setInt("SaloonView_key_1_2", 1);
  s.setBool("FirstTimeRateUs", false);
  s.setWriteHook(nullptr);
  // Pins the text form the hook receives, digits for a number and a word for a boolean, as well as
  // the order of the sets.
  EXPECT_EQ(seen, "SaloonView_key_1_2=1;FirstTimeRateUs=false;");
}

TEST_F(SettingsTest, KilledWriterNeverLeavesATornFile) {
  // A child rewrites the store as fast as it can; it is killed at a random moment, many times.
  // The file must always parse and hold one of the values written.
  Settings::get().open(dir.string());
  // Stored before the first fork, so the file exists even if a child is killed before its first
  // write. Otherwise the parent would read empty text and fail the parse.
  Settings::get().setInt("counter", 0);
  // Each round waits 2000 + (round * 997) % 9000 microseconds before the kill. Round 0 waits 2000
  // and round 10 waits 2970, so the kills land at different points between 2 and 11 ms.
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Settings& s = Settings::get();
      s.open(dir.string());
      // There is no way out of this loop. The child ends by the parent's signal, so it never runs
      // on into the parent's checks.
      for (int i = 1;; ++i) {
        s.setInt("counter", i);
        // Up to 50 further keys make the file longer, so a write has more bytes in which to be
        // interrupted.
        s.setInt("padding_" + std::to_string(i % 50), i);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + (round * 997) % 9000));
    ::kill(pid, SIGKILL);
    // The child is waited for before the file is read, so no writer is still at work when the text
    // is judged.
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string text = readAll(dir / "settings.json");
    // The false argument turns parse exceptions off. Broken text gives a discarded value, and the
    // assertion can then print the round and the text.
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
  // The quotes inside the value must be escaped in the JSON and come back unescaped.
  s.setString("ChannelPageUrl", "https://b.example/kids \"channel\"");
  s.setInt("DressUp_key_1_2", 1);
  s.open(dir.string());
  EXPECT_EQ(s.getString("ChannelPageUrl"), "https://b.example/kids \"channel\"");
  // A value of another kind is not converted: the stored number 1 does not become text, and the
  // text below does not become a number.
  EXPECT_EQ(s.getString("DressUp_key_1_2", "none"), "none");
  EXPECT_EQ(s.getInt("ChannelPageUrl", 5), 5);
  // A file written by hand with a text value is read as text.
  std::ofstream(dir / "settings.json") << "{\"ChannelPageUrl\": \"https://c.example/\", \"FirstTimeRateUs\": true}\n";
  s.open(dir.string());
  EXPECT_EQ(s.getString("ChannelPageUrl"), "https://c.example/");
  EXPECT_TRUE(s.getBool("FirstTimeRateUs"));
}

namespace {

// A bad settings file as a player's folder may hold it: made by `make` in the folder.
struct BadSettingsFile {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing, and it
  // lets the table be constexpr.
  void (*make)(const fs::path& file);
};

// The temporary stream is closed at the end of the statement, so the bytes can be read back by the
// next one. It replaces an existing file but does not create the folder.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Valid JSON counts as bad too when its top level is not an object, hence the list and the number.
// The garbage entry passes its length of 11, because its zero bytes would otherwise end the string
// early. The last entry would take a parser that recurses per bracket 100000 levels deep.
constexpr BadSettingsFile kBadSettingsFiles[] = {
    {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    {"empty", [](const fs::path& f) { writeBytes(f, ""); }},
    {"truncated", [](const fs::path& f) { writeBytes(f, "{\"DressUp_key_1_2\": 1, \"FirstTimeRa"); }},
    {"garbage", [](const fs::path& f) { writeBytes(f, std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)); }},
    {"a list, not an object", [](const fs::path& f) { writeBytes(f, "[1, 2, 3]"); }},
    {"a bare number", [](const fs::path& f) { writeBytes(f, "42"); }},
    {"nested without end", [](const fs::path& f) { writeBytes(f, std::string(100000, '[')); }},
};

// Used in a failure message only. The order of the names is whatever the directory iterator gives.
std::string listing(const fs::path& dir) {
  std::string out;
  for (const auto& e : fs::directory_iterator(dir)) out += e.path().filename().string() + " ";
  return out;
}

}  // namespace

TEST_F(SettingsTest, EveryBadFileIsMovedAsideWithOneLineAndTheStoreWorksAgain) {
  for (const BadSettingsFile& bad : kBadSettingsFiles) {
    SCOPED_TRACE(bad.what);
    // Clears the copy moved aside by the case before. If it stayed, the next bad file would go to
    // a numbered name and the checks below would read the older copy.
    fs::remove_all(dir);
    fs::create_directories(dir);
    bad.make(dir / "settings.json");
    // The kind and the bytes are noted before the open, because the open moves the entry away.
    const bool wasFolder = fs::is_directory(dir / "settings.json");
    const std::string original = wasFolder ? "" : readAll(dir / "settings.json");
    int lines = 0;
    std::string logged;
    LogSink old = setLogSink([&](LogLevel, const std::string& m) {
      ++lines;
      logged += m;
    });
    Settings& s = Settings::get();
    s.open(dir.string());
    setLogSink(old);
    EXPECT_EQ(lines, 1) << logged;
    EXPECT_NE(logged.find((dir / "settings.json").string()), std::string::npos) << logged;
    // The truncated case holds this key with the value 1 before the cut. Getting 7 shows that
    // nothing is picked out of a file that fails as a whole.
    EXPECT_EQ(s.getInt("DressUp_key_1_2", 7), 7);
    // The bad file is kept aside, as it was, for whoever wants to look at it.
    ASSERT_TRUE(fs::exists(dir / "settings.json.corrupt")) << listing(dir);
    if (wasFolder) {
      EXPECT_TRUE(fs::is_directory(dir / "settings.json.corrupt" / "inside"));
    } else {
      EXPECT_EQ(readAll(dir / "settings.json.corrupt"), original);
    }
    // Works only once the bad entry has left the path, which matters most for the folder case,
    // where a file of that name could not be written.
    EXPECT_TRUE(s.setInt("DressUp_key_1_2", 1));
    s.open(dir.string());
    EXPECT_EQ(s.getInt("DressUp_key_1_2"), 1);
  }
}

TEST_F(SettingsTest, AnEarlierCopyMovedAsideIsNotOverwritten) {
  fs::create_directories(dir);
  writeBytes(dir / "settings.json.corrupt", "first");
  writeBytes(dir / "settings.json", "second{");
  Settings::get().open(dir.string());
  EXPECT_EQ(readAll(dir / "settings.json.corrupt"), "first");
  // The plain name was taken, so the second bad file gets a number after the suffix and both
  // remain readable.
  EXPECT_EQ(readAll(dir / "settings.json.corrupt1"), "second{");
}

TEST_F(SettingsTest, ValuesTheGameDoesNotReadAreKeptAsWritten) {
  fs::create_directories(dir);
  writeBytes(dir / "settings.json",
             R"({"big": 99999999999, "ratio": 0.25, "list": [1, "two"], "nested": {"a": null},
                 "DressUp_key_1_2": 1, "negative": -2147483648})");
  Settings& s = Settings::get();
  s.open(dir.string());
  EXPECT_EQ(s.getInt("big", -1), -1);  // beyond an int: not this key's number, but not lost either
  // A fraction is not rounded or cut to 0 for an integer read; it answers the default.
  EXPECT_EQ(s.getInt("ratio", -1), -1);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not have type int.
  EXPECT_EQ(s.getInt("negative"), -2147483647 - 1);
  EXPECT_EQ(s.getInt("DressUp_key_1_2"), 1);
  // One set rewrites the file. The entries checked below survive only if the store carries along
  // what it parsed, including kinds it has no getter for.
  ASSERT_TRUE(s.setBool("FirstTimeRateUs", true));
  const auto doc = nlohmann::json::parse(readAll(dir / "settings.json"));
  EXPECT_EQ(doc["big"].get<int64_t>(), 99999999999);
  EXPECT_EQ(doc["ratio"].get<double>(), 0.25);
  EXPECT_EQ(doc["list"], nlohmann::json::parse(R"([1, "two"])"));
  EXPECT_TRUE(doc["nested"]["a"].is_null());
  EXPECT_EQ(doc["DressUp_key_1_2"].get<int>(), 1);
  EXPECT_TRUE(doc["FirstTimeRateUs"].get<bool>());
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndNotObservedAsStored) {
  Settings& s = Settings::get();
  s.open(dir.string());
  ASSERT_TRUE(s.setInt("DressUp_key_1_2", 1));
  // Opening makes the folder, but a set does not, so the next write has nowhere to go.
  fs::remove_all(dir);  // the folder went away under the game
  std::string seen, logged;
  s.setWriteHook([&](const std::string& k, const std::string& v) { seen += k + "=" + v; });
  LogSink old = setLogSink([&](LogLevel, const std::string& m) { logged += m; });
  EXPECT_FALSE(s.setInt("SaloonView_key_1_2", 1));
  setLogSink(old);
  s.setWriteHook(nullptr);
  // The hook stands for values that were stored, so a failed write must not reach it.
  EXPECT_EQ(seen, "");
  EXPECT_NE(logged.find("settings.json"), std::string::npos);
  EXPECT_EQ(s.getInt("SaloonView_key_1_2"), 1);  // for the rest of this run
}

TEST_F(SettingsTest, TemporaryFilesOfFinishedWritersAreRemovedAtOpen) {
  fs::create_directories(dir);
  // Gives a process id that belonged to a real process and is now free. The wait below is needed
  // because a child that has exited keeps its id until it is reaped.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  // Leaves without running the test program's exit handlers in the child.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = "settings.json.tmp" + std::to_string(gone);
  // A leftover under this process's own id can be removed, since no write of its own is under way
  // when it opens the store.
  const std::string mine = "settings.json.tmp" + std::to_string(::getpid());
  // The parent process stands in for another running writer.
  const std::string running = "settings.json.tmp" + std::to_string(::getppid());
  for (const std::string& name : {stale, mine, running}) writeBytes(dir / name, "{\"half");
  // What follows tmp is not a process id, so the name is not one of the store's temporary files.
  writeBytes(dir / "settings.json.tmpnotes", "not ours");
  Settings::get().open(dir.string());
  EXPECT_FALSE(fs::exists(dir / stale));
  EXPECT_FALSE(fs::exists(dir / mine));
  EXPECT_TRUE(fs::exists(dir / running));  // another copy of the game may be writing it
  EXPECT_TRUE(fs::exists(dir / "settings.json.tmpnotes"));
}

namespace {
// A child stores a rising counter under several keys and tells the parent each value that was
// acknowledged (a set that returned true; writing in background, a flush that did); it is killed
// at a random moment, `rounds` times. Afterwards the file parses, holds at least the last
// acknowledged value of every key, and no temporary file is left once reopened.
void KillDuringWrites(const fs::path& dir, int rounds, bool background) {
  Settings::get().open(dir.string());
  // Unsigned arithmetic wraps, so this fixed seed gives the same series of delays on each run.
  // Taken modulo 2000, a delay stays under 2 ms.
  uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  // Carried from round to round and copied into each child by the fork. The child continues at the
  // next number, so stored values only rise and "at least" is a meaningful check. If 10 was
  // acknowledged and the kill came during 11, the keys may hold 11, 10 and 10.
  int acknowledged = 0;
  for (int round = 0; round < rounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      Settings& s = Settings::get();
      s.open(dir.string());
      // Switched on in the child only, as a fork copies just the calling thread. The parent stays
      // in direct mode and has no writer thread to lose.
      s.writeInBackground(background);
      for (int i = acknowledged + 1;; ++i) {
        bool ok = true;
        // The set stands left of && so that it runs even after an earlier key has failed. The
        // other order would skip the remaining keys.
        for (int k = 0; k < 3; ++k) ok = s.setInt("DressUp_key_" + std::to_string(k) + "_2", i) && ok;
        if (background) ok = s.flush() && ok;
        // A number is told only after all three keys are stored. So few bytes enter a pipe in one
        // piece, so the parent does not see half a number.
        if (ok && ::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(pipeFds[1]);
    // Once the child has stored its first value, it is killed at a random moment of the writes after.
    int first = 0;
    // Blocks until the child has stored one full set. The parent has closed its own write end, so
    // a child that dies early gives a read of 0 here and not an endless wait.
    ASSERT_EQ(::read(pipeFds[0], &first, sizeof first), ssize_t(sizeof first)) << "round " << round;
    acknowledged = first;
    ::usleep(static_cast<useconds_t>(next() % 2000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Drains the numbers sent before the kill. The child is gone and no write end is open, so the
    // read returns 0 once the pipe is empty.
    for (int v = 0; ::read(pipeFds[0], &v, sizeof v) == sizeof v;) acknowledged = v;
    ::close(pipeFds[0]);
    const auto doc = nlohmann::json::parse(readAll(dir / "settings.json"), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << "round " << round;
    // The kill may have left a temporary file. Opening removes it because its process has been
    // reaped, which is why the folder is listed only afterwards.
    Settings::get().open(dir.string());
    for (int k = 0; k < 3; ++k)
      ASSERT_GE(Settings::get().getInt("DressUp_key_" + std::to_string(k) + "_2"), acknowledged) << "round " << round;
    for (const auto& e : fs::directory_iterator(dir))
      ASSERT_EQ(e.path().filename().string(), "settings.json") << "round " << round;
  }
  // Guards against a run in which nothing was acknowledged and the checks above held for no
  // reason.
  EXPECT_GT(acknowledged, 0);
}
}  // namespace

TEST_F(SettingsTest, KilledDuringWritesTheFileIsWholeAndKeepsEveryAcknowledgedValue) {
  KillDuringWrites(dir, 200, false);
}

// ---- writes on the writer thread ----

TEST_F(SettingsTest, InBackgroundEverySetIsKeptObservedInOrderAndOnDiskAfterAFlush) {
  Settings& s = Settings::get();
  s.open(dir.string());
  s.writeInBackground(true);
  std::string seen;
  s.setWriteHook([&](const std::string& k, const std::string& v) { seen += k + "=" + v + ";"; });
  for (int i = 1; i <= 50; ++i) EXPECT_TRUE(s.setInt("DressUp_key_" + std::to_string(i % 5) + "_2", i));
  EXPECT_TRUE(s.setBool("FirstTimeRateUs", true));
  // The hook is called within the set itself, not by the writer thread, so nothing is missed by
  // removing it before the flush.
  s.setWriteHook(nullptr);
  EXPECT_EQ(s.getInt("DressUp_key_0_2"), 50);  // for this run at once
  EXPECT_EQ(seen.substr(0, 36), "DressUp_key_1_2=1;DressUp_key_2_2=2;");
  EXPECT_NE(seen.find("DressUp_key_0_2=50;FirstTimeRateUs=true;"), std::string::npos);
  ASSERT_TRUE(s.flush());
  // The newest text is the file, whatever texts it replaced before they were written.
  const auto doc = nlohmann::json::parse(readAll(dir / "settings.json"));
  // Key k was last set by the largest i up to 50 with i % 5 == k. That is 50 for k = 0, 46 for k =
  // 1 and 49 for k = 4.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(doc["DressUp_key_" + std::to_string(k) + "_2"].get<int>(), 46 + (k + 4) % 5);
  EXPECT_TRUE(doc["FirstTimeRateUs"].get<bool>());
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string(), "settings.json");
}

TEST_F(SettingsTest, InBackgroundReopeningOrSwitchingOffWritesWhatIsPendingFirst) {
  Settings& s = Settings::get();
  s.open(dir.string());
  s.writeInBackground(true);
  s.setInt("SaloonView_key_1_2", 1);
  // The open must write the pending value before it reads the file, or it would load the older
  // text and lose the value.
  s.open(dir.string());
  EXPECT_EQ(s.getInt("SaloonView_key_1_2"), 1);
  s.setInt("SaloonView_key_1_3", 1);
  s.writeInBackground(false);
  // Read from the file and not through the store, which would answer from memory even if nothing
  // had been written.
  EXPECT_EQ(nlohmann::json::parse(readAll(dir / "settings.json"))["SaloonView_key_1_3"].get<int>(), 1);
  // Off again: a set writes before it returns.
  s.setInt("SaloonView_key_1_4", 1);
  EXPECT_EQ(nlohmann::json::parse(readAll(dir / "settings.json"))["SaloonView_key_1_4"].get<int>(), 1);
}

TEST_F(SettingsTest, InBackgroundAFailedWriteIsLoggedByNameAndToldByTheNextFlush) {
  Settings& s = Settings::get();
  s.open(dir.string());
  s.writeInBackground(true);
  ASSERT_TRUE(s.setInt("DressUp_key_1_2", 1));
  // Leaves no write under way when the folder is removed, so the failure belongs to the next set
  // alone.
  ASSERT_TRUE(s.flush());
  fs::remove_all(dir);  // the folder went away under the game
  std::string logged;
  LogSink old = setLogSink([&](LogLevel, const std::string& m) { logged += m; });
  EXPECT_TRUE(s.setInt("SaloonView_key_1_2", 1));  // kept for this run, handed to the writer
  // The flush waits for the writer, so the failure has been logged by the time the sink is put
  // back.
  EXPECT_FALSE(s.flush());
  setLogSink(old);
  EXPECT_NE(logged.find("settings.json"), std::string::npos);
  EXPECT_EQ(s.getInt("SaloonView_key_1_2"), 1);
  EXPECT_TRUE(s.flush());  // told once
  fs::create_directories(dir);
  s.setInt("SaloonView_key_1_3", 1);
  ASSERT_TRUE(s.flush());
  // A write carries the whole store, so the value whose own write failed reaches the disk with the
  // next one that succeeds.
  EXPECT_EQ(nlohmann::json::parse(readAll(dir / "settings.json"))["SaloonView_key_1_2"].get<int>(), 1);
}

TEST_F(SettingsTest, InBackgroundKilledDuringWritesTheFileIsWholeAndKeepsEveryFlushedValue) {
  // Here a number is acknowledged after a flush that returned true; the sets alone promise nothing
  // about the disk.
  KillDuringWrites(dir, 40, true);
}
