// The program finds its module and asset pack relative to itself: beside bin/ in a build tree,
// under the prefix when installed; what it cannot find it names where the folder's kind puts it.
#include "host/program_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/driver_fixture.h"

namespace {

namespace fs = std::filesystem;

// Builds small file trees under the inherited `dir`, which plays the root of a build tree or an
// install prefix.
class ProgramLayoutTest : public drivertest::DriverTest {
 protected:
  // The parent folders come first because opening an output file does not create them.
  void touch(const std::string& rel) {
    const fs::path p = dir / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  std::string at(const std::string& rel) const { return (dir / rel).string(); }
};

TEST_F(ProgramLayoutTest, FindsTheModuleAndThePackOfEachKindOfTree) {
  struct Case {
    const char* what;
    std::vector<const char*> files;  // made under the test's folder; the program is in bin/
    const char* module;
    const char* pack;
  };
  // The last two cases hold no module or pack files, so the answer must come from the kind of
  // folder: `CMakeCache.txt` marks a build tree, and without it the installed places are named.
  const Case cases[] = {
      {"build tree", {"CMakeCache.txt", "bin/libplayday_game.so", "assets/UI_Next.png"}, "bin/libplayday_game.so", "assets"},
      {"install prefix", {"lib/playday/libplayday_game.so", "share/playday/UI_Next.png"}, "lib/playday/libplayday_game.so",
       "share/playday"},
      {"build tree before the pack is made", {"CMakeCache.txt"}, "bin/libplayday_game.so", "assets"},
      {"prefix that lost its files", {"share/playday/"}, "lib/playday/libplayday_game.so", "share/playday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, since a `CMakeCache.txt` left from the first would make the second
    // look like a build tree.
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    for (const char* f : c.files) {
      // A trailing slash asks for an empty folder rather than a file.
      if (std::string(f).back() == '/') fs::create_directories(dir / f);
      else touch(f);
    }
    const host::ProgramLayout l = host::layoutAround(at("bin"));
    EXPECT_EQ(l.moduleFile, at(c.module));
    EXPECT_EQ(l.assetFolder, at(c.pack));
  }
}

TEST_F(ProgramLayoutTest, AFolderNameWithDotsIsResolvedToThePrefix) {
  touch("usr/lib/playday/libplayday_game.so");
  touch("usr/share/playday/UI_Next.png");
  // The trailing `./` must be resolved before going up a level; dropping just the last part of the
  // name would end in `usr/bin` instead of `usr`.
  const host::ProgramLayout l = host::layoutAround(at("usr/bin/./"));
  EXPECT_EQ(l.moduleFile, at("usr/lib/playday/libplayday_game.so"));
  EXPECT_EQ(l.assetFolder, at("usr/share/playday"));
}

TEST(ProgramLayout, TheRunningProgramIsInTheBuildTreesBin) {
  // Compared as paths rather than strings, so doubled slashes make no difference.
  EXPECT_EQ(fs::path(host::programFolder()), fs::path(PLAYDAY_BIN_DIR));
  const host::ProgramLayout l = host::layoutAround(host::programFolder());
  EXPECT_EQ(fs::path(l.moduleFile), fs::path(PLAYDAY_BIN_DIR) / "libplayday_game.so");
  EXPECT_EQ(fs::path(l.assetFolder), fs::path(PLAYDAY_ASSET_DIR));
}

}  // namespace
