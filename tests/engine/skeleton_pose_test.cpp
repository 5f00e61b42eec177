// Poses: bone world transforms, attachment vertices and texture coordinates, curves, durations.
#include <cmath>
#include <string>

#include "skeleton_fixture.h"

using namespace eng;
using namespace eng::skel;
using eng::testing::kChainSkeleton;

namespace {

class SkeletonPoseTest : public eng::testing::SkeletonFixture {};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Expected {
  float a, b, c, d, x, y;
};

void expectBone(const Bone& bone, const Expected& e, const std::string& what) {
  EXPECT_NEAR(bone.a, e.a, 1e-5) << what;
  EXPECT_NEAR(bone.b, e.b, 1e-5) << what;
  EXPECT_NEAR(bone.c, e.c, 1e-5) << what;
  EXPECT_NEAR(bone.d, e.d, 1e-5) << what;
  EXPECT_NEAR(bone.worldX, e.x, 1e-4) << what;
  EXPECT_NEAR(bone.worldY, e.y, 1e-4) << what;
}

}  // namespace

// b1 turns 90 degrees at (10, 0); b2 sits 20 along b1 turned back 45 and scaled 2, so it points at
// 45 degrees with scale 2 at (10, 20); b3 sits 5 along b2 at (10 + 5 sqrt 2, 20 + 5 sqrt 2), turned
// 30 more. Its linear part depends on what it takes from b2.
TEST_F(SkeletonPoseTest, ThreeBoneChainMatchesHandComputedWorldTransforms) {
  const float r2 = std::sqrt(2.0f);
  const float c75 = std::cos(degToRad(75)), s75 = std::sin(degToRad(75));
  const float c30 = std::cos(degToRad(30)), s30 = std::sin(degToRad(30));
  struct Case {
    const char* mode;
    Expected b3;
  };
  const Case cases[] = {
      {"normal", {2 * c75, -2 * s75, 2 * s75, 2 * c75, 10 + 5 * r2, 20 + 5 * r2}},
      {"onlyTranslation", {c30, -s30, s30, c30, 10 + 5 * r2, 20 + 5 * r2}},
      {"noScale", {c75, -s75, s75, c75, 10 + 5 * r2, 20 + 5 * r2}},
      {"noScaleOrReflection", {c75, -s75, s75, c75, 10 + 5 * r2, 20 + 5 * r2}},
      {"noRotationOrReflection", {2 * c30, -2 * s30, 2 * s30, 2 * c30, 10 + 5 * r2, 20 + 5 * r2}},
  };
  for (const Case& c : cases) {
    const std::string json = replaced(kChainSkeleton, R"("rotation": 30 })",
                                      std::string(R"("rotation": 30, "transform": ")") + c.mode + "\" }");
    auto data = parse(json);
    ASSERT_TRUE(data);
    SkeletonInstance skeleton(data);
    skeleton.updateWorldTransforms();
    expectBone(skeleton.bones()[1], {0, -1, 1, 0, 10, 0}, "b1");
    expectBone(skeleton.bones()[2], {r2, -r2, r2, r2, 10, 20}, "b2");
    expectBone(skeleton.bones()[3], c.b3, c.mode);
  }
}

TEST_F(SkeletonPoseTest, LoaderScaleScalesPositionsButNotRotationsOrBoneScales) {
  auto data = parse(kChainSkeleton, eng::testing::kBoxAtlas, 0.5f);
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  skeleton.updateWorldTransforms();
  const float r2 = std::sqrt(2.0f);
  expectBone(skeleton.bones()[2], {r2, -r2, r2, r2, 5, 10}, "b2 at half scale");
}

// Vertex 0 is weighted 0.25 to (0, 10) on b1 = world (0, 0) and 0.75 to (10, 0) on b2 =
// world (10 + 10 sqrt 2, 20 + 10 sqrt 2). The unweighted mesh puts (1, 1) through b2.
TEST_F(SkeletonPoseTest, MeshVerticesGoThroughTheirBones) {
  std::string json = replaced(kChainSkeleton, R"("s1": { "box": { "width": 16, "height": 16 } },)",
                              R"("s1": { "box": { "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1],
                                   "triangles": [0, 1, 2], "hull": 3,
                                   "vertices": [2, 1, 0, 10, 0.25, 2, 10, 0, 0.75,
                                                1, 0, 5, 5, 1,
                                                1, 0, -5, 5, 1] } },)");
  json = replaced(json, R"("s2": { "box": { "width": 16, "height": 16 } },)",
                  R"("s2": { "box": { "type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                                     "vertices": [1, 1, 0, 0, 2, 0] } },)");
  auto data = parse(json);
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  skeleton.updateWorldTransforms();
  const float r2 = std::sqrt(2.0f);

  const Attachment* weighted = skeleton.attachmentOf(0);
  ASSERT_TRUE(weighted);
  ASSERT_TRUE(weighted->weighted());
  float v[6];
  skeleton.computeVertices(*weighted, 0, v);
  EXPECT_NEAR(v[0], 0.75f * (10 + 10 * r2), 1e-4);
  EXPECT_NEAR(v[1], 0.75f * (20 + 10 * r2), 1e-4);
  EXPECT_NEAR(v[2], 5, 1e-4);
  EXPECT_NEAR(v[5], 5, 1e-4);

  const Attachment* plain = skeleton.attachmentOf(1);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->weighted());
  skeleton.computeVertices(*plain, 1, v);
  EXPECT_NEAR(v[0], 10, 1e-4);
  EXPECT_NEAR(v[1], 20 + 2 * r2, 1e-4);
  // The uvs span the region (the box fills the top-left quarter of the page).
  EXPECT_FLOAT_EQ(plain->uvs[2], 0.25f);
  EXPECT_FLOAT_EQ(plain->uvs[5], 0.25f);
}

// The region "arm" is 30 x 50 upright, stored turned clockwise as 50 x 30 at (10, 20) of a
// 256 x 128 page: u 10/256 .. 60/256, v 20/128 .. 50/128. The upright top-left corner is stored at
// the top-right, the bottom-left at the top-left.
TEST_F(SkeletonPoseTest, RotatedRegionTexturesTheUprightQuad) {
  const char* layouts[] = {
      "\npage.png\nsize: 256, 128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
      "arm\n  rotate: true\n  xy: 10, 20\n  size: 30, 50\n  orig: 30, 50\n  offset: 0, 0\n  index: -1\n",
      "page.png\nsize: 256, 128\nfilter: Linear, Linear\narm\n  bounds: 10, 20, 30, 50\n  rotate: 90\n",
  };
  const std::string json = R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "attachment": "arm" } ],
    "skins": { "default": { "s": { "arm": { "width": 30, "height": 50 } } } } })";
  for (const char* atlas : layouts) {
    auto data = parse(json, atlas);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->attachments.size(), 1u);
    const Attachment& a = data->attachments[0];
    const float u = 10 / 256.0f, u2 = 60 / 256.0f, v = 20 / 128.0f, v2 = 50 / 128.0f;
    const float expected[8] = {u, v, u, v2, u2, v2, u2, v};  // bl, br, tr, tl
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(a.uvs[i], expected[i]) << i;
    // The quad itself stays upright: 30 wide, 50 tall.
    EXPECT_FLOAT_EQ(a.vertices[2] - a.vertices[0], 30);
    EXPECT_FLOAT_EQ(a.vertices[7] - a.vertices[1], 50);
  }
}

// "head" was 60 x 50 before its borders were stripped; the 40 x 30 that remain sit 5 from the
// left and 8 from the bottom, so the quad covers (-25, -17) .. (15, 13) around the centre.
TEST_F(SkeletonPoseTest, StrippedWhitespaceShrinksTheQuadToThePackedImage) {
  const char* atlas = "\npage.png\nsize: 64, 64\nhead\n  rotate: false\n  xy: 0, 0\n  size: 40, 30\n"
                      "  orig: 60, 50\n  offset: 5, 8\n  index: -1\n";
  const std::string json = R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "attachment": "head" } ],
    "skins": [ { "name": "default", "attachments": { "s": { "head": { "width": 60, "height": 50 } } } } ] })";
  auto data = parse(json, atlas);
  ASSERT_TRUE(data);
  const auto& v = data->attachments.at(0).vertices;
  EXPECT_FLOAT_EQ(v[0], -25);
  EXPECT_FLOAT_EQ(v[1], -17);
  EXPECT_FLOAT_EQ(v[4], 15);
  EXPECT_FLOAT_EQ(v[5], 13);
  // With no skeleton size in the file the bounds come from the setup pose.
  EXPECT_EQ(data->bounds, Rect(-25, -17, 40, 30));
}

// b1 turns from 0 to 100 degrees (on top of its setup 90) between 0 s and 1 s along each curve.
// Control points (1/3, 0) and (2/3, 1) keep time linear and make the value 3s^2 - 2s^3; control
// points (0, 0) and (1, 1) bend time and value alike, so the value stays linear in time.
TEST_F(SkeletonPoseTest, CurvesGiveTheirValuesAtSampleTimes) {
  struct Case {
    const char* version;
    const char* firstKey;  // the first key's value and curve fields
    float at[3];           // values at 0.25 s, 0.5 s, 0.75 s
  };
  const Case cases[] = {
      {"3.8.99", R"("angle": 0)", {25, 50, 75}},
      {"3.8.99", R"("angle": 0, "curve": "stepped")", {0, 0, 0}},
      {"3.8.99", R"("angle": 0, "curve": 0.3333333, "c3": 0.6666667)", {15.625f, 50, 84.375f}},
      {"3.8.99", R"("angle": 0, "curve": 0, "c2": 0, "c3": 1, "c4": 1)", {25, 50, 75}},
      {"3.7.94", R"("angle": 0, "curve": [0.3333333, 0, 0.6666667, 1])", {15.625f, 50, 84.375f}},
      {"4.0.64", R"("value": 0, "curve": [0.3333333, 0, 0.6666667, 100])", {15.625f, 50, 84.375f}},
  };
  for (const Case& c : cases) {
    const std::string json = std::string(R"({ "skeleton": { "spine": ")") + c.version + R"(" },
      "bones": [ { "name": "root" }, { "name": "b1", "parent": "root", "rotation": 90 } ],
      "animations": { "Turn": { "bones": { "b1": { "rotate": [ { "time": 0, )" +
                             c.firstKey + R"( }, { "time": 1, "angle": 100, "value": 100 } ] } } } } })";
    auto data = parse(json);
    ASSERT_TRUE(data);
    SkeletonInstance skeleton(data);
    const float times[3] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
      skeleton.setToSetupPose();
      skeleton.apply(data->animations.at(0), times[i]);
      EXPECT_NEAR(skeleton.bones()[1].local[kRotation], 90 + c.at[i], 1e-3) << c.firstKey << " at " << times[i];
    }
  }
}

TEST_F(SkeletonPoseTest, OlderLayoutsTurnTheShortWayBetweenAngles) {
  auto data = parse(R"({ "bones": [ { "name": "root" } ], "animations": { "Spin": { "bones": { "root": {
      "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ] } } } } })");
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  skeleton.apply(data->animations.at(0), 0.5f);
  EXPECT_NEAR(std::fmod(skeleton.bones()[0].local[kRotation] + 360, 360), 180, 1e-3);
}

// The duration is the last key of any timeline, including the ones this player skips.
TEST_F(SkeletonPoseTest, DurationIsTheLastKeyOfAnyTimeline) {
  struct Case {
    const char* animation;
    float duration;
  };
  const Case cases[] = {
      {R"({ "bones": { "b1": { "rotate": [ { "angle": 5 }, { "time": 1.5, "angle": 0 } ],
                                "translate": [ { "time": 0.25 } ] } } })", 1.5f},
      {R"({ "bones": { "b1": { "rotate": [ { "time": 1 } ] } },
            "slots": { "s1": { "attachment": [ { "time": 2.0333, "name": null } ] } } })", 2.0333f},
      {R"({ "slots": { "s1": { "color": [ { "time": 0.4, "color": "ff0000ff" } ] } },
            "events": [ { "time": 2.5, "name": "step" } ] })", 2.5f},
      {R"({ "deform": { "default": { "s1": { "box": [ { "time": 3 } ] } } },
            "drawOrder": [ { "time": 0.5 } ] })", 3.0f},
      {R"({ "ik": { "chain": [ { "time": 0.75 } ] } })", 0.75f},
      {"{}", 0.0f},
  };
  for (const Case& c : cases) {
    const std::string json = replaced(kChainSkeleton, R"("animations": {)",
                                      std::string(R"("animations": { "Probe": )") + c.animation + ",");
    auto data = parse(json);
    ASSERT_TRUE(data);
    const int probe = data->findAnimation("Probe");
    ASSERT_GE(probe, 0);
    EXPECT_FLOAT_EQ(data->animations[probe].duration, c.duration) << c.animation;
  }
  auto data = parse(kChainSkeleton);
  EXPECT_FLOAT_EQ(data->animations[data->findAnimation("Turn")].duration, 0.55f);
}

// Slot s3 moves two places up (drawn first); then an empty key restores the setup order.
TEST_F(SkeletonPoseTest, DrawOrderKeysMoveSlotsAndAnEmptyKeyRestoresTheSetupOrder) {
  const std::string json = replaced(kChainSkeleton, R"("animations": {)", R"("animations": { "Swap": { "drawOrder": [
      { "time": 0, "offsets": [ { "slot": "s3", "offset": -2 } ] }, { "time": 1 } ] },)");
  auto data = parse(json);
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  const Animation& swap = data->animations[data->findAnimation("Swap")];
  skeleton.apply(swap, 0.5f);
  EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{2, 0, 1}));
  skeleton.apply(swap, 1.0f);
  EXPECT_EQ(skeleton.drawOrder(), (std::vector<int>{0, 1, 2}));
}

TEST_F(SkeletonPoseTest, AttachmentKeysSwitchAndHideAttachmentsAndNamedSkinsReplaceTheDefault) {
  const std::string json = R"({ "bones": [ { "name": "root" } ],
    "slots": [ { "name": "s", "bone": "root", "attachment": "box" } ],
    "skins": [ { "name": "default", "attachments": { "s": { "box": { "width": 16, "height": 16 },
                                                            "big": { "name": "box", "width": 32, "height": 32 } } } },
               { "name": "wide", "attachments": { "s": { "box": { "width": 48, "height": 16 } } } } ],
    "animations": { "Swap": { "slots": { "s": { "attachment": [ { "time": 0, "name": "big" }, { "time": 0.5, "name": null } ] } } } } })";
  auto data = parse(json);
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  auto width = [&] {
    const Attachment* a = skeleton.attachmentOf(0);
    return a ? a->vertices[2] - a->vertices[0] : 0.0f;
  };
  EXPECT_FLOAT_EQ(width(), 16);
  const Animation& swap = data->animations.at(0);
  skeleton.apply(swap, 0.25f);
  EXPECT_FLOAT_EQ(width(), 32);
  skeleton.apply(swap, 0.75f);
  EXPECT_EQ(skeleton.attachmentOf(0), nullptr);
  skeleton.setToSetupPose();
  ASSERT_TRUE(skeleton.setSkin(data->findSkin("wide")));
  EXPECT_FLOAT_EQ(width(), 48);
  skeleton.apply(swap, 0.25f);  // "big" is only in the default skin, which still serves
  EXPECT_FLOAT_EQ(width(), 32);
}

// Keys are relative to the setup pose: translate and shear add, scale multiplies. The bone's setup
// is x 10, y 5, scale 2 x 1, shear 10 x 0; at 0.5 s each timeline is half way to its second key.
TEST_F(SkeletonPoseTest, BoneTimelinesApplyRelativeToTheSetupPose) {
  struct Case {
    const char* version;
    const char* timelines;
  };
  const Case cases[] = {
      {"3.8.99", R"("translate": [ { "time": 0 }, { "time": 1, "x": 4, "y": -2 } ],
                    "scale": [ { "time": 0 }, { "time": 1, "x": 1.5, "y": 3 } ],
                    "shear": [ { "time": 0 }, { "time": 1, "x": 20, "y": 10 } ])"},
      {"4.1.00", R"("translatex": [ { "time": 0 }, { "time": 1, "value": 4 } ],
                    "translatey": [ { "time": 0 }, { "time": 1, "value": -2 } ],
                    "scalex": [ { "time": 0 }, { "time": 1, "value": 1.5 } ],
                    "scaley": [ { "time": 0 }, { "time": 1, "value": 3 } ],
                    "shearx": [ { "time": 0 }, { "time": 1, "value": 20 } ],
                    "sheary": [ { "time": 0 }, { "time": 1, "value": 10 } ])"},
  };
  for (const Case& c : cases) {
    const std::string json = std::string(R"({ "skeleton": { "spine": ")") + c.version + R"(" },
      "bones": [ { "name": "root", "x": 10, "y": 5, "scaleX": 2, "shearX": 10 } ],
      "animations": { "Move": { "bones": { "root": { )" + c.timelines + R"( } } } } })";
    for (float scale : {1.0f, 2.0f}) {
      auto data = parse(json, eng::testing::kBoxAtlas, scale);
      ASSERT_TRUE(data);
      SkeletonInstance skeleton(data);
      skeleton.apply(data->animations.at(0), 0.5f);
      const float* p = skeleton.bones()[0].local;
      const float expected[kBonePropertyCount] = {0, 12 * scale, 4 * scale, 2.5f, 2, 20, 5};
      for (int i = 0; i < kBonePropertyCount; ++i)
        EXPECT_NEAR(p[i], expected[i], 1e-4) << c.version << " scale " << scale << " property " << i;
    }
  }
}

TEST_F(SkeletonPoseTest, ColourKeysInterpolateEveryChannel) {
  auto data = parse(R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "ff000080" } ],
    "animations": { "Tint": { "slots": { "s": { "color": [ { "time": 0, "color": "ff0000ff" }, { "time": 2, "color": "00ff0000" } ] } } } } })");
  ASSERT_TRUE(data);
  SkeletonInstance skeleton(data);
  EXPECT_FLOAT_EQ(skeleton.slots()[0].shown.a, 128 / 255.0f);  // the setup colour
  skeleton.apply(data->animations.at(0), 0.5f);
  const Color4F c = skeleton.slots()[0].shown;
  EXPECT_NEAR(c.r, 0.75f, 1e-5);
  EXPECT_NEAR(c.g, 0.25f, 1e-5);
  EXPECT_NEAR(c.b, 0, 1e-5);
  EXPECT_NEAR(c.a, 0.75f, 1e-5);
}
