// Parsed data cached by file: a second create shares the first parse, which equals a fresh parse;
// the director's purge empties the caches, and the textures the data held go with them.
#include <algorithm>
#include <filesystem>

#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "skeleton_fixture.h"

using namespace eng;
using eng::testing::kBoxAtlas;
using eng::testing::kChainSkeleton;

namespace {

// The count is the only part that varies, so two values with the same number of digits give texts
// of equal length. sparkPlist(40) and sparkPlist(70) cannot be told apart by size, while
// sparkPlist(7) is one byte shorter; the tests below depend on both cases.
std::string sparkPlist(int maxParticles) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
         "<key>maxParticles</key><integer>" +
         std::to_string(maxParticles) +
         "</integer>\n<key>particleLifespan</key><real>1.5</real>\n"
         "<key>emissionRate</key><real>30</real>\n<key>duration</key><real>-1</real>\n"
         "<key>blendFuncSource</key><integer>770</integer>\n<key>blendFuncDestination</key><integer>1</integer>\n"
         "<key>textureFileName</key><string>spark.png</string>\n</dict></plist>\n";
}

class ParsedCacheTest : public eng::testing::SkeletonFixture {};

}  // namespace

TEST_F(ParsedCacheTest, ACachedParticleParseEqualsAFreshOneWhileTheFileStaysTheSame) {
  writeImage("spark.png", 4, 4, {255, 255, 255, 255});
  writeText("fx.plist", sparkPlist(40));
  auto first = ParticleSystem::create("fx.plist");
  auto second = ParticleSystem::create("fx.plist");
  ParticleConfig fresh;
  ASSERT_TRUE(ParticleSystem::loadConfig("fx.plist", fresh));
  EXPECT_EQ(second->config().maxParticles, fresh.maxParticles);
  EXPECT_EQ(second->config().life, fresh.life);
  EXPECT_EQ(second->config().emissionRate, fresh.emissionRate);
  EXPECT_EQ(second->config().duration, fresh.duration);
  EXPECT_TRUE(second->config().blend == fresh.blend);
  EXPECT_EQ(second->config().textureFile, fresh.textureFile);
  // Compared by address: both systems must hold the same texture object, not two loads of one
  // image.
  EXPECT_EQ(second->texture(), first->texture());
  ASSERT_NE(second->texture(), nullptr);
  EXPECT_TRUE(second->texture()->valid());

  // A file written again is read again.
  writeText("fx.plist", sparkPlist(7));
  // One digit instead of two changes the file's size, so the change shows even if both writes get
  // the same modification time.
  EXPECT_EQ(ParticleSystem::create("fx.plist")->config().maxParticles, 7);
}

// The text breaks off inside the dict, before maxParticles has a value. create still returns a
// system, only an inactive one, and a good file written under the same name must then be read.
TEST_F(ParsedCacheTest, AnEmptySystemFromABrokenFileIsNotCached) {
  writeText("fx.plist", "<plist><dict><key>maxParticles</key>");
  EXPECT_FALSE(ParticleSystem::create("fx.plist")->isActive());
  writeText("fx.plist", sparkPlist(5));
  writeImage("spark.png", 4, 4, {255, 255, 255, 255});
  EXPECT_EQ(ParticleSystem::create("fx.plist")->config().maxParticles, 5);
}

// The file written again with other values but its size and modification time: a system made then
// shows whether the parse it got was made before (the old values) or now (the new ones).
class ParsedAheadTest : public ParsedCacheTest {
 protected:
  // The tag belongs to the process-wide texture cache, so it is cleared here to keep it out of the
  // next test, even when a test ends early.
  void TearDown() override {
    TextureCache::get().setUsageTag("");
    ParsedCacheTest::TearDown();
  }
  // The time is read before the write, which would change it, and put back afterwards. The file
  // must already exist, and the caller must pass text of the same length as the old one, or the
  // size gives the change away.
  void rewriteInPlace(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    const auto stamp = std::filesystem::last_write_time(path);
    writeText(name, text);
    std::filesystem::last_write_time(path, stamp);
  }
};

TEST_F(ParsedAheadTest, AFileParsedAheadGivesItsParseToTheSystemsMadeLater) {
  writeImage("spark.png", 4, 4, {255, 255, 255, 255});
  writeText("fx.plist", sparkPlist(40));
  ParticleSystem::parseAhead("fx.plist");
  rewriteInPlace("fx.plist", sparkPlist(70));
  // The file now says 70 and looks unchanged by size and time, so 40 can only come from the parse
  // made before the rewrite.
  EXPECT_EQ(ParticleSystem::create("fx.plist")->config().maxParticles, 40) << "parsed when asked ahead";
}

TEST_F(ParsedAheadTest, TheFilesAScenesSystemsCameFromAreParsedAheadAfterAPurge) {
  writeImage("spark.png", 4, 4, {255, 255, 255, 255});
  writeText("a.plist", sparkPlist(40));
  writeText("b.plist", sparkPlist(41));
  // The tag in force when a system is created ties its file to that tag: a.plist to the first,
  // b.plist to the second. That tie has to outlast the purge below, since parseAheadUsedUnder is
  // given nothing but the tag.
  TextureCache::get().setUsageTag("stop 9 1");
  ParticleSystem::create("a.plist");
  TextureCache::get().setUsageTag("stop 9 2");
  ParticleSystem::create("b.plist");
  TextureCache::get().setUsageTag("");
  Director::get().purgeCachedData();

  ParticleSystem::parseAheadUsedUnder("stop 9 1");
  rewriteInPlace("a.plist", sparkPlist(70));
  rewriteInPlace("b.plist", sparkPlist(71));
  EXPECT_EQ(ParticleSystem::create("a.plist")->config().maxParticles, 40) << "used under the tag: parsed ahead";
  // b.plist was disguised in the same way as a.plist, so 41 here would mean that the call had
  // parsed files of other tags too.
  EXPECT_EQ(ParticleSystem::create("b.plist")->config().maxParticles, 71) << "another scene's: parsed when made";
}

namespace {
// Each drawn vertex's place, texture coordinates and image.
struct DrawnVertex {
  float x, y, u, v;
  const Texture* texture;
  // Compares member by member: the floats exactly, with no tolerance, and the image by its
  // address.
  bool operator==(const DrawnVertex&) const = default;
};
// Follows each command's index range and copies out the vertex behind every index. A quad of 4
// vertices and 6 indices gives 6 entries, so the result reflects what is drawn, in order, and not
// how vertices are shared or numbered.
std::vector<DrawnVertex> drawnVertices(SkeletonNode& node) {
  RenderQueue q;
  node.draw(q, Mat4::identity());
  std::vector<DrawnVertex> out;
  for (const DrawCommand& c : q.commands())
    for (uint32_t i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
      const Vertex& v = q.vertices()[q.indices()[i]];
      out.push_back({v.x, v.y, v.u, v.v, c.texture});
    }
  return out;
}
// The chain skeleton with its "Turn" animation named "Spin": the same size, so the cache's stamp
// of the file does not tell them apart.
std::string renamedChain() {
  std::string json = kChainSkeleton;
  // Six characters, quotes included, replace six. The name must occur in the text: replace throws
  // when find returns npos.
  json.replace(json.find("\"Turn\""), 6, "\"Spin\"");
  return json;
}
}  // namespace

TEST_F(ParsedAheadTest, ASkeletonParsedAheadLoadsNoPageAndGivesItsParseToTheNodesMadeLater) {
  writeFigure("fig", kChainSkeleton);
  SkeletonNode::parseAhead("fig.json", "fig.atlas");
  EXPECT_TRUE(SkeletonNode::parsed("fig.json", "fig.atlas"));
  EXPECT_FALSE(TextureCache::get().isCached("figure.png")) << "the page image is the first node's to load";
  // With size and time unchanged, the animation names tell which parse the node got: "Turn" from
  // the one made ahead, "Spin" from a new one.
  rewriteInPlace("fig.json", renamedChain());
  auto node = SkeletonNode::create("fig.json", "fig.atlas");
  EXPECT_TRUE(node->hasAnimation("Turn")) << "the parse made ahead";
  EXPECT_FALSE(node->hasAnimation("Spin"));
  EXPECT_TRUE(TextureCache::get().isCached("figure.png")) << "loaded by the node";
  const std::vector<DrawnVertex> ahead = drawnVertices(*node);

  // The same as a node parsed when made.
  node.reset();
  // The node has to go first, because a live node keeps its page through a purge.
  Director::get().purgeCachedData();
  EXPECT_FALSE(SkeletonNode::parsed("fig.json", "fig.atlas")) << "a purge empties the parses made ahead too";
  // The file still holds the "Spin" text, so the original is written back before the parse to
  // compare with.
  writeFigure("fig", kChainSkeleton);
  auto fresh = SkeletonNode::create("fig.json", "fig.atlas");
  // Without this, two empty lists would compare equal and the next check would prove nothing.
  ASSERT_FALSE(ahead.empty());
  EXPECT_EQ(drawnVertices(*fresh), ahead);
  EXPECT_NE(ahead.front().texture, nullptr);
}

TEST_F(ParsedAheadTest, ASkeletonWhoseAtlasPageHasNoSizeIsParsedWhenMade) {
  // Without the page's size the regions' texture coordinates come from its image.
  std::string atlas = kBoxAtlas;
  const size_t size = atlas.find("size:");
  ASSERT_NE(size, std::string::npos);
  // Removes the line from "size:" up to and including its newline: with the word at 12 and the
  // newline at 25, 25 + 1 - 12 = 14 characters go. The lines around it stay whole.
  atlas.erase(size, atlas.find('\n', size) + 1 - size);
  writeFigure("fig", kChainSkeleton, atlas);
  SkeletonNode::parseAhead("fig.json", "fig.atlas");
  EXPECT_FALSE(SkeletonNode::parsed("fig.json", "fig.atlas"));
  rewriteInPlace("fig.json", renamedChain());
  auto node = SkeletonNode::create("fig.json", "fig.atlas");
  // The rewrite kept the file's size and time, so "Spin" shows that parseAhead had left no parse
  // behind to be picked up.
  EXPECT_TRUE(node->hasAnimation("Spin")) << "parsed when made";
  const std::vector<DrawnVertex> drawn = drawnVertices(*node);
  ASSERT_FALSE(drawn.empty());
  // One coordinate above 0 is enough, since a corner at the page's origin is rightly (0, 0).
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const DrawnVertex& v) { return v.u > 0 || v.v > 0; }))
      << "texture coordinates from the page image";
}

TEST_F(ParsedCacheTest, SkeletonsShareOneParseThatEqualsAFreshOne) {
  writeFigure("fig", kChainSkeleton);
  std::vector<std::pair<std::string, bool>> reports;
  // The observer refers to the local list, so it has to be taken off again before this test
  // returns.
  Files::setAssetObserver([&](const std::string& n, bool ok) { reports.push_back({n, ok}); });
  auto a = SkeletonNode::create("fig.json", "fig.atlas");
  const size_t firstReports = reports.size();
  auto b = SkeletonNode::create("fig.json", "fig.atlas");
  Files::setAssetObserver(nullptr);
  // Only the counts are compared: if the first create reports 2 files, there must be 4 reports
  // after the second, though the parse is shared.
  EXPECT_EQ(reports.size(), 2 * firstReports) << "a shared parse reports the same files again";

  // Parsed straight from the text rather than through a node, which gives the durations something
  // independent to be checked against.
  const auto fresh = parse(kChainSkeleton);
  for (const char* anim : {"Turn", "Loop", "Pose45", "Tint"}) {
    EXPECT_TRUE(b->hasAnimation(anim)) << anim;
    EXPECT_FLOAT_EQ(b->animationDuration(anim), fresh->animations[fresh->findAnimation(anim)].duration) << anim;
  }
  EXPECT_EQ(b->boundingBox().size, a->boundingBox().size);
  EXPECT_EQ(drawnAlphas(*b), drawnAlphas(*a));

  // A different scale is parsed of its own.
  auto big = SkeletonNode::create("fig.json", "fig.atlas", 2.0f);
  // Were the scale left out when looking up a parse, this node would share the first one's data
  // and have the same width.
  EXPECT_FLOAT_EQ(big->boundingBox().size.width, 2 * a->boundingBox().size.width);
}

TEST_F(ParsedCacheTest, APurgeFreesTheSkeletonAndItsPagesOnceNoNodeUsesThem) {
  writeFigure("fig", kChainSkeleton);
  auto node = SkeletonNode::create("fig.json", "fig.atlas");
  // The first purge runs while the node is alive: the node must keep its page and still be able to
  // draw. Only the second, after the reset, may free the page.
  Director::get().purgeCachedData();
  EXPECT_TRUE(TextureCache::get().isCached("figure.png")) << "a live node keeps its page";
  EXPECT_FALSE(drawnAlphas(*node).empty());
  node.reset();
  Director::get().purgeCachedData();
  EXPECT_FALSE(TextureCache::get().isCached("figure.png")) << "the cached parse let go of the page";
  // The next create parses afresh and loads the page again.
  writeFigure("fig", kChainSkeleton);
  // The node is a temporary, gone by the next line. Its page is still cached then, because no
  // purge has run since.
  EXPECT_FALSE(drawnAlphas(*SkeletonNode::create("fig.json", "fig.atlas")).empty());
  EXPECT_TRUE(TextureCache::get().isCached("figure.png"));
}
