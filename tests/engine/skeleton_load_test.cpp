// Loading: broken and missing files are logged by name and item and never crash; sections and
// attachment types the player does not use are skipped quietly; requests reach the asset observer.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "skeleton_fixture.h"

using namespace eng;
using eng::testing::kBoxAtlas;
using eng::testing::kChainSkeleton;

namespace {

class SkeletonLoadTest : public eng::testing::SkeletonFixture {
 protected:
  // Both texts must occur in the same line; a file named in one line and an item in another do not
  // count.
  bool logged(const std::string& a, const std::string& b) const {
    for (const auto& l : logs_)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::string allLogs() const {
    std::string s;
    for (const auto& l : logs_) s += l + "\n";
    return s;
  }
};

// Changes the first occurrence only. Text that is not found fails the test, so an edit to the
// shared skeleton cannot quietly turn a case into the unbroken figure.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Compared by content with the strings of a case, so it must not equal a text that a case wants
// written.
constexpr const char* kNoFile = "<none>";

struct BrokenCase {
  const char* what;
  std::string json;   // kNoFile: not written
  std::string atlas;  // kNoFile: not written
  const char* file;   // the file the log line names
  const char* item;   // and the item it names
  // Out of the three boxes of the chain. It stays 3 when the fault costs no picture, such as an
  // animation for an unknown bone, drops to 2 when one attachment is lost, and is 0 when the
  // skeleton, the atlas or its image cannot be used.
  size_t drawn;       // attachments still drawn
};

}  // namespace

TEST_F(SkeletonLoadTest, BrokenFilesAreLoggedByFileAndItemWithoutACrash) {
  // Two cases turn the box of s2 into a mesh. One names vertex 3 in a triangle although its uvs
  // give only vertices 0 to 2; the other is weighted to bone 12 in a chain of four bones.
  const std::string chain = kChainSkeleton;
  // The position in this list makes the file name, so entry 7 is written as case7.json and expects
  // that name in the log. A case put in the middle means renumbering the ones after it; adding
  // before the final entry or at the end is easier.
  const std::vector<BrokenCase> cases = {
      {"missing json", kNoFile, kBoxAtlas, "case0.json", "cannot read", 0},
      {"truncated json", chain.substr(0, chain.size() / 2), kBoxAtlas, "case1.json", "JSON", 0},
      {"json that is no skeleton", "[1, 2, 3]", kBoxAtlas, "case2.json", "JSON", 0},
      {"sections of the wrong type", R"({ "bones": 3, "slots": { "a": 1 }, "skins": 7, "animations": [] })", kBoxAtlas,
       "case3.json", "\"bones\"", 0},
      {"missing atlas", chain, kNoFile, "case4.atlas", "cannot read", 0},
      {"empty atlas", chain, "\n\n", "case5.atlas", "no page", 0},
      {"atlas with a bad value", chain, replaced(kBoxAtlas, "xy: 0, 0", "xy: zero, 0"), "case6.atlas", "\"xy\"", 3},
      {"region not in the atlas", replaced(chain, R"("s3": { "box": {)", R"("s3": { "box": { "path": "lost",)"),
       kBoxAtlas, "case7.json", "\"lost\"", 2},
      {"unknown bone of a slot", replaced(chain, R"("bone": "b3")", R"("bone": "b9")"), kBoxAtlas, "case8.json",
       "\"b9\"", 3},
      {"unknown parent bone", replaced(chain, R"("parent": "b2")", R"("parent": "b7")"), kBoxAtlas, "case9.json",
       "\"b7\"", 3},
      {"unknown slot in a skin", replaced(chain, R"("s3": { "box")", R"("s8": { "box")"), kBoxAtlas, "case10.json",
       "\"s8\"", 2},
      {"animation keys an unknown bone", replaced(chain, R"("bones": { "b1": { "rotate")", R"("bones": { "b5": { "rotate")"),
       kBoxAtlas, "case11.json", "\"b5\"", 3},
      {"animation keys an unknown slot", replaced(chain, R"("slots": { "s1": { "color")", R"("slots": { "s6": { "color")"),
       kBoxAtlas, "case12.json", "\"s6\"", 3},
      {"mesh naming a vertex it lacks",
       replaced(chain, R"("s2": { "box": { "width": 16, "height": 16 } },)",
                R"("s2": { "box": { "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 3], "vertices": [0, 0, 1, 0, 1, 1] } },)"),
       kBoxAtlas, "case13.json", "\"box\"", 2},
      {"mesh weighted to a bone that is not there",
       replaced(chain, R"("s2": { "box": { "width": 16, "height": 16 } },)",
                R"("s2": { "box": { "type": "mesh", "uvs": [0, 0, 1, 0], "triangles": [], "vertices": [1, 12, 0, 0, 1, 1, 0, 0, 0, 1] } },)"),
       kBoxAtlas, "case14.json", "bone 12", 2},
      {"missing page image", chain, replaced(kBoxAtlas, "figure.png", "gone.png"), "gone.png", "", 0},
  };
  // Written once for all cases. The last one asks for an image name that is never written.
  writeImage("figure.png", 64, 64, {255, 255, 255, 255});
  for (size_t i = 0; i < cases.size(); ++i) {
    const BrokenCase& c = cases[i];
    const std::string name = "case" + std::to_string(i);
    if (c.json != kNoFile) writeText(name + ".json", c.json);
    if (c.atlas != kNoFile) writeText(name + ".atlas", c.atlas);
    // Lines from an earlier case must not satisfy the check of this one.
    logs_.clear();
    auto scene = Scene::create();
    SkeletonNode* node = scene->addChild(SkeletonNode::create(name + ".json", name + ".atlas"));
    Director::get().runWithScene(std::move(scene));
    // From here on the node is used as the game would use it, whatever failed to load. The results
    // are ignored, because a figure without data has no animation to start.
    node->setAnimation(1, "Turn", true);
    node->addAnimation(1, "Tint", false, 0);
    // A figure that did not load has no slots, so the search may give null.
    if (SkeletonSlot* s = node->findSlot("s1")) s->setAlpha(1);
    runtime_.step();
    node->boundingBox();
    EXPECT_TRUE(logged(c.file, c.item)) << c.what << "\n" << allLogs();
    EXPECT_EQ(drawnAlphas(*node).size(), c.drawn) << c.what << "\n" << allLogs();
  }
}

// Constraints, events, paths and the attachment types a player of this game does not draw are
// skipped without a word; the rest loads and plays.
TEST_F(SkeletonLoadTest, UnusedSectionsAndAttachmentTypesAreSkippedQuietly) {
  // Matches the top-level list only, since the slots inside the Tint animation open with a brace.
  std::string json = replaced(kChainSkeleton, R"("slots": [)", R"(
    "ik": [ { "name": "reach", "bones": [ "b1", "b2" ], "target": "b3" } ],
    "transform": [ { "name": "follow", "bones": [ "b2" ], "target": "b1", "rotateMix": 1 } ],
    "path": [ { "name": "rail", "bones": [ "b3" ], "target": "s1" } ],
    "events": { "step": { "int": 1 } },
    "slots": [)");
  // The slot still names box as its attachment, so the added ones are parsed but not asked for.
  json = replaced(json, R"("s1": { "box": { "width": 16, "height": 16 } },)", R"("s1": {
      "box": { "width": 16, "height": 16 },
      "clip": { "type": "clipping", "end": "s2", "vertexCount": 3, "vertices": [0, 0, 1, 0, 1, 1] },
      "hit": { "type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 1, 1] },
      "curve": { "type": "path", "lengths": [10], "vertexCount": 3, "vertices": [0, 0, 1, 0, 1, 1] },
      "spot": { "type": "point", "x": 3, "y": 4 },
      "copy": { "type": "linkedmesh", "parent": "box", "width": 16, "height": 16 } },)");
  // The added text ends with a comma because the bones of the animation follow it directly.
  json = replaced(json, R"("Turn": {)", R"("Turn": { "events": [ { "time": 0.2, "name": "step" } ],
      "deform": { "default": { "s1": { "box": [ { "time": 0.1 } ] } } },
      "ik": { "reach": [ { "time": 0.1, "mix": 0.5 } ] },)");
  writeFigure("quiet", json);
  std::vector<std::pair<std::string, bool>> requests;
  // The observer is set for all file requests and captures a local, so it covers only the loading
  // and is removed before the test goes on.
  Files::setAssetObserver([&](const std::string& n, bool ok) { requests.emplace_back(n, ok); });
  SkeletonNode* node = runFigure("quiet");
  Files::setAssetObserver({});
  EXPECT_TRUE(logs_.empty()) << allLogs();
  ASSERT_TRUE(node->setAnimation(1, "Turn", true));
  // The added keys lie at 0.1 and 0.2 s, before the last rotation key at 0.55 s, so skipping them
  // must leave the length alone.
  EXPECT_FLOAT_EQ(node->animationDuration("Turn"), 0.55f);
  runtime_.step();
  EXPECT_EQ(drawnAlphas(*node).size(), 3u);
  // Comparing whole lists checks the order too, and that each file is requested just once.
  EXPECT_EQ(requests, (std::vector<std::pair<std::string, bool>>{
                          {"figure.png", true}, {"quiet.atlas", true}, {"quiet.json", true}}));
}

TEST_F(SkeletonLoadTest, MissingFilesAreReportedToTheAssetObserver) {
  std::vector<std::pair<std::string, bool>> requests;
  Files::setAssetObserver([&](const std::string& n, bool ok) { requests.emplace_back(n, ok); });
  auto node = SkeletonNode::create("nothing.json", "nothing.atlas");
  Files::setAssetObserver({});
  // The skeleton is still asked for after the atlas has failed, so one attempt reports both
  // missing files.
  EXPECT_EQ(requests, (std::vector<std::pair<std::string, bool>>{{"nothing.atlas", false}, {"nothing.json", false}}));
  // The node exists without data, and its calls must answer with null, false or an empty drawing.
  EXPECT_EQ(node->setAnimation(0, "Idle", true), nullptr);
  EXPECT_EQ(node->findSlot("s1"), nullptr);
  EXPECT_FALSE(node->setSkin("default"));
  RenderQueue q;
  node->draw(q, Mat4::identity());
  EXPECT_TRUE(q.vertices().empty());
}

// The bounding box is the box of the setup pose, placed and scaled with the node; the size written
// in the file serves when the setup pose shows nothing.
TEST_F(SkeletonLoadTest, BoundingBoxComesFromTheSetupPoseThroughTheNodeTransform) {
  const std::string sized = replaced(kChainSkeleton, R"("spine": "3.8.99")",
                                     R"("spine": "3.8.99", "x": -50, "y": 0, "width": 100, "height": 300)");
  writeFigure("sized", sized);
  SkeletonNode* node = runFigure("sized");
  // s1 is 16 x 16 about (10, 0); s2 is 32 x 32 turned 45 degrees about (10, 20); s3 is 32 x 32
  // turned 75 degrees about (10 + 5 sqrt 2, 20 + 5 sqrt 2).
  const float r2 = std::sqrt(2.0f);
  // A square of half side h turned by t reaches h * (cos t + sin t) from its centre along each
  // axis. The turn is 90 - 45 + 30 = 75 degrees and h is 8 doubled by b2, which gives about 19.6.
  const float s3Half = 16 * (std::cos(degToRad(75)) + std::sin(degToRad(75)));
  const Rect setup = node->boundingBox();
  // The left edge comes from s2, whose half diagonal is 16 * sqrt 2, so about -12.6. The bottom
  // comes from s1 at -8, and the right and top from s3 at about 36.7 and 46.7.
  EXPECT_NEAR(setup.minX(), 10 - 16 * r2, 1e-3);
  EXPECT_NEAR(setup.minY(), -8, 1e-3);
  EXPECT_NEAR(setup.maxX(), 10 + 5 * r2 + s3Half, 1e-3);
  EXPECT_NEAR(setup.maxY(), 20 + 5 * r2 + s3Half, 1e-3);
  node->setPosition(400, 100);
  node->setScale(0.5f);
  const Rect placed = node->boundingBox();
  // The scale applies before the position, so the left edge lands near 400 - 6.3 = 393.7.
  EXPECT_NEAR(placed.minX(), 400 + setup.minX() / 2, 1e-3);
  EXPECT_NEAR(placed.size.height, setup.size.height / 2, 1e-3);

  std::string bare = sized;
  // One pass for each of the three slots, as replaced changes a single occurrence at a time.
  for (int i = 0; i < 3; ++i) bare = replaced(bare, R"(, "attachment": "box")", "");
  writeFigure("empty", bare);
  SkeletonNode* empty = runFigure("empty");
  empty->setPosition(400, 100);
  empty->setScale(0.5f);
  // The size from the file, 100 x 300 at (-50, 0), is halved and then moved: 400 - 25 = 375 and
  // 100 + 0 = 100, with 50 x 150 as the size.
  EXPECT_EQ(empty->boundingBox(), Rect(375, 100, 50, 150));
}
