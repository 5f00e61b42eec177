// The characters of the asset pack: each loads without a log line and has the slots and
// animations the game drives; a character animates in headless screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/log.h"
#include "engine/platform/screenshot.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_node.h"

using namespace eng;

namespace {

// Names the game uses; a family "X%d" with first..last stands for X1 .. Xn.
struct NameFamily {
  const char* skeleton;
  // With true the name is looked up by findSlot, with false by animationDuration, which must come
  // out above zero.
  bool slot;  // else an animation
  const char* pattern;
  // Both ends are inclusive. A plain name has 0, 0, which gives one pass; a last below first would
  // give no names and so check nothing.
  int first, last;
};
// Patterns are used exactly as written, spaces included. "Dance" needs two rows for "Dance_%d", 1
// to 2 and 4 to 6, because its third dance is split into "Dance_3_1" and "Dance_3_2".
constexpr NameFamily kNames[] = {
    {"Girl_dressup", true, "CAP _ %d", 1, 8},   {"Girl_dressup", true, "G_%d", 1, 8},
    {"Girl_dressup", true, "L_s_%d", 1, 8},     {"Girl_dressup", true, "R_s_%d", 1, 8},
    {"Girl_dressup", true, "Top_%d", 0, 8},     {"Girl_dressup", false, "Idle", 0, 0},
    {"Girl_dressup", false, "Idle_eb", 0, 0},   {"Girl_dressup", false, "Idle_eb_happy", 0, 0},
    {"Girl_dressup", false, "Idle_happy", 0, 0}, {"Girl_dressup", false, "Laugh", 0, 0},
    {"Girl_dressup", false, "Lipsing", 0, 0},   {"Girl_dressup", false, "Look_down", 0, 0},
    {"Girl_dressup", false, "Look_left", 0, 0}, {"Girl_dressup", false, "Look_right", 0, 0},
    {"Girl_dressup", false, "No", 0, 0},        {"Girl_dressup", false, "Random_%d", 1, 2},
    {"Girl", true, "ANIMAL_%d", 1, 2},          {"Girl", true, "B%d", 1, 3},
    {"Girl", true, "CHEKO", 0, 0},              {"Girl", true, "Cream_%d", 1, 3},
    {"Girl", true, "G%d", 1, 4},                {"Girl", true, "GERMS", 0, 0},
    {"Girl", true, "Lobster_%d", 1, 3},         {"Girl", true, "MUD_1", 0, 0},
    {"Girl", true, "MUD_3", 0, 0},              {"Girl", true, "RED-SKIN", 0, 0},
    {"Girl", true, "Res_%d", 1, 3},             {"Girl", true, "WATER", 0, 0},
    {"Girl", false, "Drink", 0, 0},             {"Girl", false, "Eating_%d", 2, 3},
    {"Girl", false, "Idle_eb_happy", 0, 0},     {"Girl", false, "Idle_happy", 0, 0},
    {"Girl", false, "Laugh", 0, 0},             {"Girl", false, "Look_down", 0, 0},
    {"Girl", false, "Look_left", 0, 0},         {"Girl", false, "Look_right", 0, 0},
    {"Girl", false, "Random", 0, 0},            {"Boy_1", false, "Dance_%d", 1, 4},
    {"Boy_1", false, "Idle", 0, 0},             {"Boy_1", false, "Idle_eb", 0, 0},
    {"Boy_1", false, "Look_left", 0, 0},        {"Boy_1", false, "Look_right", 0, 0},
    {"Boy_2", false, "Dance_%d", 1, 4},         {"Boy_2", false, "Idle", 0, 0},
    {"Boy_2", false, "Idle_eb", 0, 0},          {"Boy_2", false, "Look_left", 0, 0},
    {"Boy_2", false, "Look_right", 0, 0},       {"Dance", false, "Dance_%d", 1, 2},
    {"Dance", false, "Dance_3_%d", 1, 2},       {"Dance", false, "Dance_%d", 4, 6},
    {"Dance", false, "Idle_eb_happy", 0, 0},    {"Dance", false, "Idle_happy", 0, 0},
    {"Dance", false, "Laugh", 0, 0},            {"Dance", false, "Look_left", 0, 0},
    {"Dance", false, "Look_right", 0, 0},       {"Dance", false, "Random", 0, 0},
};
// The load test walks this list, so rows in kNames for a skeleton not listed here are never
// checked.
constexpr const char* kCharacters[] = {"Girl_dressup", "Girl", "Boy_1", "Boy_2", "Dance"};

// Turns a row into full names: "Eating_%d" with 2, 3 gives "Eating_2" and "Eating_3". A pattern
// without %d ignores the number, so "Idle" with 0, 0 gives just "Idle".
std::vector<std::string> expand(const NameFamily& f) {
  std::vector<std::string> out;
  for (int i = f.first; i <= f.last; ++i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f.pattern, i);
    out.emplace_back(buf);
  }
  return out;
}

// Points the global asset root and log sink at the pack and at logs_ for the length of one test,
// then puts the old ones back.
class SkeletonPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before any global state is changed; the test body does not run,
    // but TearDown still does.
    if (!std::filesystem::exists(std::string(PLAYDAY_ASSET_DIR) + "/Girl.json")) GTEST_SKIP() << "no asset pack";
    previousRoot_ = Files::assetRoot();
    Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    previousSink_ = setLogSink([this](LogLevel, const std::string& line) { logs_.push_back(line); });
  }
  void TearDown() override {
    // After a skip previousRoot_ is still empty and there is nothing to undo.
    if (previousRoot_.empty()) return;
    // The installed sink captures this, so it has to go before the fixture is destroyed.
    setLogSink(previousSink_);
    Files::setAssetRoot(previousRoot_);
    TextureCache::get().clear();
    Renderer::resetBackend();
  }
  static std::unique_ptr<SkeletonNode> load(const std::string& name) {
    return SkeletonNode::create(name + ".json", name + ".atlas");
  }

  // Declared first, hence destroyed last, after logs_ and the saved state.
  HeadlessRuntime runtime_;
  std::vector<std::string> logs_;
  std::string previousRoot_;
  LogSink previousSink_;
};

}  // namespace

TEST_F(SkeletonPackTest, EveryCharacterLoadsQuietlyWithTheNamesTheGameUses) {
  for (const char* character : kCharacters) {
    // Each character answers only for its own log lines.
    logs_.clear();
    auto node = load(character);
    // The message is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(logs_.empty()) << character << ": " << logs_.front();
    for (const NameFamily& f : kNames) {
      if (std::string(f.skeleton) != character) continue;
      for (const std::string& name : expand(f)) {
        if (f.slot)
          EXPECT_TRUE(node->findSlot(name)) << character << " slot " << name;
        else
          EXPECT_GT(node->animationDuration(name), 0) << character << " animation " << name;
      }
    }
    EXPECT_GT(node->boundingBox().size.height, 100) << character;
  }
}

// The girl of the dress-up scene, outfit 1 shown and the others hidden as the game does, drawn
// at two moments of "Laugh": she is on screen where her box says, and she moves.
TEST_F(SkeletonPackTest, HeadlessScreenshotsShowTheCharacterAnimating) {
  // Frame and design size are equal, so one scene unit is one pixel, which the pixel lookup below
  // relies on.
  Director::get().view().setFrameSize({1024, 768});
  Director::get().view().setDesignResolutionSize(1024, 768);
  auto scene = Scene::create();
  // The scene takes ownership; the raw pointer stays usable after the scene is moved into the
  // director.
  SkeletonNode* girl = scene->addChild(load("Girl_dressup"));
  girl->setPosition(512, 40);
  girl->setScale(0.9f);
  for (const char* family : {"CAP _ %d", "G_%d", "L_s_%d", "R_s_%d", "Top_%d"})
    for (int i = 0; i <= 8; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, family, i);
      // Index 0 is listed in kNames only for "Top_%d"; a name the skeleton lacks gives null and is
      // passed over.
      if (SkeletonSlot* s = girl->findSlot(name)) s->setAlpha(i == 1 ? 1 : 0);
    }
  ASSERT_TRUE(girl->setAnimation(1, "Laugh", true));
  Director::get().runWithScene(std::move(scene));
  // findSlot logs names it cannot find, and such lines from the loop above would fail the quiet
  // check after the second shot.
  logs_.clear();

  const test_support::TempFolder dir("skeleton-shots");
  // Saves, reads back and decodes a shot. ASSERT macros need a void function, so failures here are
  // only recorded and the size checks after the shots stop the test.
  auto shoot = [&](const std::string& file) {
    const std::string path = (dir / file).string();
    EXPECT_TRUE(platform::saveScreenshot(path));
    Image img;
    auto bytes = Files::read(path);
    EXPECT_TRUE(bytes && decodeImage(*bytes, img));
    return img;
  };
  runtime_.step();
  const Image first = shoot("skeleton_girl_1.png");
  runtime_.advance(0.3);
  const Image second = shoot("skeleton_girl_2.png");
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  ASSERT_EQ(first.width, 1024);
  ASSERT_EQ(second.rgba.size(), first.rgba.size());

  Rect box = girl->boundingBox();
  // A box from x 100 to 300 becomes 96 to 304.
  box = Rect(box.minX() - 4, box.minY() - 4, box.size.width + 8, box.size.height + 8);  // pixel edges
  auto pixel = [&](const Image& img, float x, float y) {
    // Scene y runs up while image rows run down: y 0 is row 767. Point (5, 5) is row 762, byte
    // (762 * 1024 + 5) * 4 = 3121172. Valid only for x 0 to 1023 and y 0 to 767.
    const size_t i = (size_t(767 - int(y)) * 1024 + size_t(x)) * 4;
    return Color4B{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
  };
  // Takes the bottom left corner as background, so she must not reach it and the backdrop must be
  // one flat colour.
  const Color4B background = pixel(first, 5, 5);
  size_t inside = 0, outside = 0, moved = 0;
  // Every fourth pixel both ways gives 256 * 192 = 49152 samples, each standing for 16 pixels.
  for (int y = 0; y < 768; y += 4)
    for (int x = 0; x < 1024; x += 4) {
      // The first shot is all but the setup pose, which the box is made from.
      const bool drawn = !(pixel(first, float(x), float(y)) == background);
      (box.containsPoint({float(x), float(y)}) ? inside : outside) += drawn;
      // Counted over the whole picture, whether or not the sample lies in the box.
      moved += !(pixel(first, float(x), float(y)) == pixel(second, float(x), float(y)));
    }
  // 1000 samples stand for about 16000 pixels, some 2% of the picture.
  EXPECT_GT(inside, 1000u);  // a good part of her box is covered
  EXPECT_EQ(outside, 0u);    // and nothing of her lies outside it
  EXPECT_GT(moved, 50u);     // she laughs
}
