// The game installed as a family installs it: `cmake --install` into a fresh prefix runs from any
// working folder with its own pack and module and keeps its settings in the player's data folder;
// the Debian packages carry the program, its libraries, the pack, the menu entry, the icon and the
// AppStream file, with dependencies derived from what the program links.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/host/driver_fixture.h"

namespace {

namespace fs = std::filesystem;

// Installs the build tree or builds its Debian packages by shell command, then judges the result
// by exit status, captured output and lists of files. All commands go through run(), which writes
// to one cmd.out in the fixture's folder, so each result is read before the next command
// overwrites it. Tests on Installed call install() themselves before they look at the prefix or
// start the program from it. DebianPackage builds both packages in SetUp, and its tests only read
// them with dpkg-deb. The expected pack is listed from the build's asset folder, so the tests
// follow the pack as it grows.
constexpr const char* kAppId = "io.github.playday.PlayDay";
constexpr int kIconSizes[] = {48, 64, 128, 256};

// A status of -1 means the command did not exit by itself, for example because a signal ended it;
// real exit codes lie in 0 to 255.
struct CommandRun {
  int status = -1;
  std::string out;  // standard output and error together
};

// Every file under `root`, relative to it.
std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  // With the error code, a root that cannot be opened gives an empty set instead of an exception.
  // Folders are left out, so an empty one does not show in a comparison.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) out.insert(fs::relative(it->path(), root).string());
  return out;
}

// Installing is left to each test, so DebianPackage can derive from this for run() without paying
// for an install.
class Installed : public drivertest::DriverTest {
 protected:
  CommandRun run(const std::string& cmd) {
    const fs::path outFile = dir / "cmd.out";
    // The redirection binds to the last command of an && chain, which in playInstalled() is the
    // game and not the cd before it. system() returns a wait status, so exit code 1 arrives as 256
    // and has to be unpacked below.
    const int raw = std::system((cmd + " > '" + outFile.string() + "' 2>&1").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, drivertest::readFile(outFile)};
  }
  // Installs this build tree under dir/prefix.
  void install() {
    const CommandRun r = run(std::string("'") + PLAYDAY_CMAKE + "' --install '" + PLAYDAY_BUILD_DIR + "' --prefix '" +
                      prefix().string() + "'");
    // A fatal failure here leaves only install(), which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(r.status, 0) << r.out;
  }
  // Runs the installed program headless from dir/elsewhere with the given environment in front.
  CommandRun playInstalled(const std::string& env, const std::string& options) {
    fs::create_directories(dir / "elsewhere");
    // env removes the caller's XDG_DATA_HOME before it applies the assignments in `env`, so a case
    // that sets the variable still gets its own value and the others never see the developer's.
    return run("cd '" + (dir / "elsewhere").string() + "' && env -u XDG_DATA_HOME " + env + " '" +
               (prefix() / "bin/playday").string() + "' --headless " + options);
  }
  fs::path prefix() const { return dir / "prefix"; }
};

TEST_F(Installed, PutsEveryPartWhereTheProgramAndTheDesktopFindIt) {
  ASSERT_NO_FATAL_FAILURE(install());
  const fs::path p = prefix();
  for (const fs::path& f : {p / "bin/playday", p / "lib/playday/libplayday_game.so", p / "lib/playday/libplayday_engine.so",
                            p / "share/applications" / (std::string(kAppId) + ".desktop"),
                            p / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml")})
    EXPECT_TRUE(fs::is_regular_file(f)) << f;
  for (int size : kIconSizes) {
    const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_TRUE(fs::is_regular_file(p / "share/icons/hicolor" / sizes / "apps" / (std::string(kAppId) + ".png"))) << sizes;
  }
  // The whole pack, and nothing of the build's own bookkeeping.
  std::set<std::string> pack = filesUnder(PLAYDAY_ASSET_DIR);
  pack.erase(".generated");
  // A missing asset folder lists as empty, and two empty sets would compare equal below.
  EXPECT_GT(pack.size(), 100u);
  EXPECT_EQ(filesUnder(p / "share/playday"), pack);
}

TEST_F(Installed, StartsFromAnotherFolderWithItsOwnFilesAndKeepsSettingsPerUser) {
  ASSERT_NO_FATAL_FAILURE(install());
  // Listed before the first start, so that the comparison at the end shows any file the program
  // adds to or removes from its prefix.
  const std::set<std::string> installedFiles = filesUnder(prefix());
  struct Case {
    const char* what;
    std::string env;
    fs::path settings;
  };
  // The first case sets both variables and expects XDG_DATA_HOME to win; the second leaves only
  // HOME and expects the .local/share folder under it.
  const Case cases[] = {
      {"XDG_DATA_HOME set", "HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" + (dir / "xdg").string() + "'",
       dir / "xdg/playday/settings.json"},
      {"only HOME", "HOME='" + (dir / "home2").string() + "'", dir / "home2/.local/share/playday/settings.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // LD_DEBUG=libs names every library the loader opens: the module and the engine must come
    // from the prefix, not from the build tree.
    const CommandRun r = playInstalled("LD_DEBUG=libs " + c.env, "12 --no-ads");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("scene MainScreen, 0 assets missing"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("assets from " + (prefix() / "share/playday").string()), std::string::npos) << r.out;
    std::smatch m;
    // The loader prints this line when it runs a library's initialiser, so it names libraries
    // really loaded and not paths merely tried in the search.
    const std::regex opened("calling init: (\\S*libplayday_\\w+\\.so)");
    int ours = 0;
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), opened); it != std::sregex_iterator(); ++it, ++ours)
      EXPECT_EQ(fs::path((*it)[1].str()).parent_path().lexically_normal(), prefix() / "lib/playday") << (*it)[1];
    // Exactly the game module and the engine. Without the count, a log with no matching line would
    // pass the loop unchecked.
    EXPECT_EQ(ours, 2) << r.out;
    EXPECT_TRUE(fs::is_regular_file(c.settings)) << c.settings;
  }
  EXPECT_EQ(filesUnder(prefix()), installedFiles);  // nothing written beside the installed files
  EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
}

TEST_F(Installed, AssetsOptionOverridesAndAMissingPackIsNamed) {
  ASSERT_NO_FATAL_FAILURE(install());
  const std::string home = "HOME='" + (dir / "home").string() + "'";
  fs::create_directories(dir / "empty");
  CommandRun r = playInstalled(home, "3 --assets '" + (dir / "empty").string() + "'");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("no asset pack in " + (dir / "empty").string()), std::string::npos) << r.out;

  // Moves the pack away, so the default place is empty for the second run while the third can
  // still use the pack through --assets.
  fs::rename(prefix() / "share/playday", dir / "pack");
  r = playInstalled(home, "3");
  EXPECT_NE(r.status, 0);
  // The first newline must also be the last character. Empty output would pass here, since npos
  // equals size() - 1 for size 0, but the next check then fails.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;  // one line
  EXPECT_NE(r.out.find("no asset pack in " + (prefix() / "share/playday").string()), std::string::npos) << r.out;

  r = playInstalled(home, "12 --no-ads --assets '" + (dir / "pack").string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene MainScreen, 0 assets missing"), std::string::npos) << r.out;
}

TEST_F(Installed, MenuEntryAndAppStreamFileValidate) {
  ASSERT_NO_FATAL_FAILURE(install());
  const fs::path share = prefix() / "share";
  CommandRun r = run("desktop-file-validate '" + (share / "applications" / (std::string(kAppId) + ".desktop")).string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  // The validator can print hints and still exit with 0, so silence is required as well.
  EXPECT_EQ(r.out, "");
  r = run("appstreamcli validate --no-net '" + (share / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string() + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  // The entry starts the installed program and shows the installed icon.
  const std::string entry = drivertest::readFile(share / "applications" / (std::string(kAppId) + ".desktop"));
  // The newlines on both sides make this match a whole line: an Exec with further arguments would
  // not pass.
  EXPECT_NE(entry.find("\nExec=playday\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=" + std::string(kAppId) + "\n"), std::string::npos) << entry;
}

// Builds the packages afresh for each test. A fatal failure in SetUp keeps the test body from
// running, so bodies can rely on `game` and `data` being set.
class DebianPackage : public Installed {
 protected:
  void SetUp() override {
    Installed::SetUp();
    const CommandRun r = run(std::string("'") + PLAYDAY_CPACK + "' --config '" + PLAYDAY_BUILD_DIR + "/CPackConfig.cmake' -B '" +
                      (dir / "deb").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& e : fs::directory_iterator(dir / "deb")) {
      const std::string name = e.path().filename().string();
      // The underscore ends the package name, so "playday-data_..." does not match here and cannot
      // be taken for the game's package.
      if (name.rfind("playday_", 0) == 0) game = e.path();
      if (name.rfind("playday-data_", 0) == 0) data = e.path();
    }
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(data.empty());
  }
  // The value keeps the newline dpkg-deb prints after it, so callers compare with "all\n" or cut
  // the last character.
  std::string field(const fs::path& deb, const std::string& name) { return run("dpkg-deb -f '" + deb.string() + "' " + name).out; }
  std::set<std::string> contents(const fs::path& deb) {
    const CommandRun r = run("dpkg-deb -c '" + deb.string() + "'");
    std::set<std::string> out;
    // Matches mode, owner, size, date, time and path. The leading "-" admits regular files only,
    // dropping folders and links, and the captured path loses its "./", giving "usr/bin/playday".
    const std::regex file(R"(^-\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\./(.+)$)");
    std::smatch m;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (std::regex_match(line, m, file)) out.insert(m[1].str());
    return out;
  }
  fs::path game, data;
};

TEST_F(DebianPackage, DependsOnTheRuntimePackagesOfWhatItLinks) {
  const std::string depends = field(game, "Depends");
  // The space after a name asks for a version bound to follow and stops a match inside a longer
  // package name. libtinyxml2- stays open because the rest of its name varies with the library's
  // version.
  for (const char* package : {"libsdl2-2.0-0 ", "libsdl2-image-2.0-0 ", "libsdl2-mixer-2.0-0 ", "libsdl2-ttf-2.0-0 ",
                              "libtinyxml2-", "zlib1g ", "libstdc++6 ", "libc6 "})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  // Ties the game to the data package of exactly its own version; substr drops the newline that
  // field() leaves on.
  EXPECT_NE(depends.find("playday-data (= " + field(game, "Version").substr(0, field(game, "Version").size() - 1) + ")"),
            std::string::npos)
      << depends;
  EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;  // runtime packages only
  EXPECT_EQ(field(data, "Architecture"), "all\n");
  EXPECT_EQ(field(game, "Section"), "games\n");
}

TEST_F(DebianPackage, CarriesTheProgramLibrariesPackMenuEntryIconAndAppStreamFile) {
  const std::set<std::string> files = contents(game);
  const std::string id = kAppId;
  for (const std::string& f : std::vector<std::string>{"usr/bin/playday", "usr/lib/playday/libplayday_game.so", "usr/lib/playday/libplayday_engine.so",
                              "usr/share/applications/" + id + ".desktop", "usr/share/metainfo/" + id + ".metainfo.xml"})
    EXPECT_TRUE(files.count(f)) << f;
  for (int size : kIconSizes) {
    const std::string sizes = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_TRUE(files.count("usr/share/icons/hicolor/" + sizes + "/apps/" + kAppId + ".png")) << sizes;
  }
  std::set<std::string> pack;
  for (const std::string& f : filesUnder(PLAYDAY_ASSET_DIR))
    if (f != ".generated") pack.insert("usr/share/playday/" + f);
  // Equality, not inclusion: one extra file in the data package fails, whereas the game package is
  // only checked for the files listed above.
  EXPECT_EQ(contents(data), pack);
}

}  // namespace
