// Drawing: pages, blend modes, premultiplied pages and the node's colour and opacity.
#include <string>

#include "skeleton_fixture.h"

using namespace eng;
using eng::testing::atlasPage;
using eng::testing::atlasRegion;

namespace {

class SkeletonDrawTest : public eng::testing::SkeletonFixture {};

// Two pages; "b" lives on the second, a 32 x 16 page with premultiplied alpha.
const std::string kTwoPages = atlasPage("first.png", 64, 64) + atlasRegion("a", 0, 0, 16) +
                              atlasPage("second.png", 32, 16, "pma: true\n") + atlasRegion("b", 16, 0, 16);

// The slots stand in the order in which they are expected to draw. The skins are an object keyed
// by name, while the chain skeleton of the fixture uses a list, so both forms get loaded. Alpha 80
// in hex is 128.
constexpr const char* kBlendSkeleton = R"({ "bones": [ { "name": "root" } ],
  "slots": [ { "name": "normal", "bone": "root", "attachment": "a" },
             { "name": "additive", "bone": "root", "attachment": "a", "blend": "additive", "color": "ffffff80" },
             { "name": "multiply", "bone": "root", "attachment": "a", "blend": "multiply" },
             { "name": "screen", "bone": "root", "attachment": "a", "blend": "screen" },
             { "name": "pma", "bone": "root", "attachment": "b", "color": "ffffff80" },
             { "name": "pmaAdditive", "bone": "root", "attachment": "b", "blend": "additive" } ],
  "skins": { "default": {
    "normal": { "a": { "width": 16, "height": 16 } }, "additive": { "a": { "width": 16, "height": 16 } },
    "multiply": { "a": { "width": 16, "height": 16 } }, "screen": { "a": { "width": 16, "height": 16 } },
    "pma": { "b": { "width": 16, "height": 16 } }, "pmaAdditive": { "b": { "width": 16, "height": 16 } } } } })";

}  // namespace

TEST_F(SkeletonDrawTest, SlotsDrawWithTheirPageTheirBlendModeAndTheNodeColour) {
  writeText("blend.json", kBlendSkeleton);
  writeText("blend.atlas", kTwoPages);
  writeImage("first.png", 64, 64, {255, 255, 255, 255});
  writeImage("second.png", 32, 16, {255, 255, 255, 255});
  SkeletonNode* node = runFigure("blend");
  // The node colour multiplies the slot colour, so white at alpha 128 becomes red at alpha 128.
  node->setColor({255, 0, 0});
  node->setOpacity(255);
  RenderQueue q;
  node->draw(q, Mat4::identity());
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  struct Expected {
    const char* page;
    BlendFunc blend;
    Color4B colour;
    float u2;  // right edge of the region on its page
  };
  // Region a ends at pixel 16 of 64, so u is 0.25; region b ends at 16 + 16 = 32 of 32, so u is 1.
  // On the premultiplied page the red is scaled as well, 255 * 128 / 255 = 128, while the additive
  // slot on the first page keeps 255 beside the same alpha.
  const Expected expected[] = {
      {"first.png", BlendFunc::alpha(), {255, 0, 0, 255}, 0.25f},
      {"first.png", BlendFunc::additive(), {255, 0, 0, 128}, 0.25f},
      {"first.png", {774, 771}, {255, 0, 0, 255}, 0.25f},
      {"first.png", {1, 769}, {255, 0, 0, 255}, 0.25f},
      {"second.png", BlendFunc::premultiplied(), {128, 0, 0, 128}, 1.0f},  // colour times alpha
      {"second.png", {1, 1}, {255, 0, 0, 255}, 1.0f},
  };
  // An assertion, because the loop indexes the commands by the size of the table and must not run
  // past them.
  ASSERT_EQ(q.commands().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const DrawCommand& c = q.commands()[i];
    ASSERT_TRUE(c.texture);
    EXPECT_EQ(c.texture->name(), expected[i].page) << i;
    EXPECT_EQ(c.blend, expected[i].blend) << i;
    EXPECT_EQ(c.indexCount, 6u) << i;
    // An attachment adds four vertices, so the one at i * 4 + 1 is the second corner of quad i, on
    // its right edge.
    const Vertex& br = q.vertices()[i * 4 + 1];
    EXPECT_EQ(br.color, expected[i].colour) << i;
    EXPECT_FLOAT_EQ(br.u, expected[i].u2) << i;
  }
}

TEST_F(SkeletonDrawTest, VerticesFollowTheNodeTransform) {
  writeFigure("chain", eng::testing::kChainSkeleton);
  SkeletonNode* node = runFigure("chain");
  node->setPosition(300, 200);
  node->setScale(2);
  RenderQueue q;
  // Goes through visit and not draw, so that the node's own position and scale take part in the
  // result.
  node->visit(q, Mat4::identity());
  // Three boxes of four corners each.
  ASSERT_EQ(q.vertices().size(), 12u);
  // s1: 16 x 16 about b1 at (10, 0), turned a quarter; its bottom-left corner (-8, -8) in b1's space
  // lands at (10 + 8, -8) in the skeleton, then at (300 + 36, 200 - 16).
  EXPECT_NEAR(q.vertices()[0].x, 336, 1e-3);
  EXPECT_NEAR(q.vertices()[0].y, 184, 1e-3);
}
