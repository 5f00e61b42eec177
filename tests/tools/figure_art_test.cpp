// The figures' pictures in the generated pack: joints that stay joined while bones turn, and the
// dress-up girl's cap inside the screen where the main screen shows her, and the pieces she wears
// looking like the wardrobe items the child taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/texture.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"

namespace {

namespace skel = eng::skel;

const char* const kFigures[] = {"Girl", "Girl_dressup", "Dance", "Boy_1", "Boy_2"};

class FigureArt : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Files::assetRoot();
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
  }
  void TearDown() override {
    eng::TextureCache::get().clear();
    eng::Files::setAssetRoot(previousRoot_);
  }

  std::shared_ptr<skel::SkeletonData> load(const std::string& figure) {
    auto loader = [](const std::string& file) {
      eng::TextureCache& cache = eng::TextureCache::get();
      return cache.share(cache.load(file));
    };
    return skel::loadSkeleton(figure + ".json", figure + ".atlas", 1.0f, loader);
  }

  // The setup-pose position of a bone's origin in skeleton space (the figures' setup pose only
  // translates).
  static eng::Vec2 boneOrigin(const skel::SkeletonData& d, int bone) {
    eng::Vec2 p{0, 0};
    for (int b = bone; b >= 0; b = d.bones[b].parent) {
      p.x += d.bones[b].setup[skel::kX];
      p.y += d.bones[b].setup[skel::kY];
    }
    return p;
  }

  // The setup attachment of a slot, or null.
  static const skel::Attachment* attachmentOf(const skel::SkeletonData& d, const std::string& slot) {
    int s = d.findSlot(slot);
    if (s < 0 || d.slots[s].attachment < 0 || d.skins.empty()) return nullptr;
    int a = d.skins[0].find(s, d.slots[s].attachment);
    return a < 0 ? nullptr : &d.attachments[a];
  }

  // The alpha (0..255) of the slot's picture at a point in skeleton space; 0 outside it.
  static int alphaAt(const skel::SkeletonData& d, const std::string& slot, eng::Vec2 p) {
    const skel::Attachment* a = attachmentOf(d, slot);
    if (!a || !a->region || a->vertices.size() < 8) return 0;
    eng::Vec2 o = boneOrigin(d, d.slots[d.findSlot(slot)].bone);
    // Corners bl, br, tr, tl in bone space.
    float x0 = a->vertices[0] + o.x, y0 = a->vertices[1] + o.y, x1 = a->vertices[2] + o.x, y1 = a->vertices[5] + o.y;
    float s = (p.x - x0) / (x1 - x0), t = (y1 - p.y) / (y1 - y0);
    if (s < 0 || s > 1 || t < 0 || t > 1) return 0;
    float u, v;
    a->region->uvAt(s, t, u, v);
    const skel::AtlasPage& page = d.atlas->pages()[a->region->page];
    const auto& px = page.texture->pixels();
    int ix = std::min(page.width - 1, int(u * page.width)), iy = std::min(page.height - 1, int(v * page.height));
    return px[(size_t(iy) * page.width + ix) * 4 + 3];
  }

  struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
  };
  struct ColourSum {
    Rgb sum;
    int count = 0;
    void add(const uint8_t* px) {
      sum.r += px[0], sum.g += px[1], sum.b += px[2];
      ++count;
    }
    Rgb mean() const { return count ? Rgb{sum.r / count, sum.g / count, sum.b / count} : Rgb{}; }
  };

  // The mean colour of the opaque pixels of a slot's picture.
  static Rgb slotColour(const skel::SkeletonData& d, const std::string& slot) {
    const skel::Attachment* a = attachmentOf(d, slot);
    ColourSum c;
    if (!a || !a->region) return {};
    const skel::AtlasPage& page = d.atlas->pages()[a->region->page];
    const auto& px = page.texture->pixels();
    for (int i = 0; i < 64; ++i)
      for (int j = 0; j < 64; ++j) {
        float u, v;
        a->region->uvAt((i + 0.5f) / 64, (j + 0.5f) / 64, u, v);
        int ix = std::min(page.width - 1, int(u * page.width)), iy = std::min(page.height - 1, int(v * page.height));
        const uint8_t* p = &px[(size_t(iy) * page.width + ix) * 4];
        if (p[3] > 128) c.add(p);
      }
    return c.mean();
  }

  std::string previousRoot_;
};

// An arm or leg turns about its bone's origin: its picture ends there in a round cap, so every
// point round the pivot is drawn whatever the angle, and the part it hangs from overlaps that cap.
TEST_F(FigureArt, LimbsEndInRoundCapsOnTheirPivots) {
  struct Joint {
    const char* slot;
    const char* bone;
  };
  const Joint kJoints[] = {{"arm_l", "arm_l"}, {"arm_r", "arm_r"}, {"leg_l", "leg_l"}, {"leg_r", "leg_r"}};
  for (const char* figure : kFigures) {
    auto d = load(figure);
    ASSERT_TRUE(d) << figure;
    for (const Joint& j : kJoints) {
      const skel::Attachment* a = attachmentOf(*d, j.slot);
      ASSERT_TRUE(a) << figure << " " << j.slot;
      const float halfWidth = std::fabs(a->vertices[2] - a->vertices[0]) / 2;
      const eng::Vec2 pivot = boneOrigin(*d, d->findBone(j.bone));
      for (int k = 0; k < 16; ++k) {
        float ang = k * 3.14159265f / 8, r = halfWidth * 0.75f;
        eng::Vec2 p{pivot.x + std::cos(ang) * r, pivot.y + std::sin(ang) * r};
        EXPECT_GT(alphaAt(*d, j.slot, p), 128) << figure << " " << j.slot << " leaves a gap round its pivot at angle " << k * 22.5;
      }
    }
  }
}

// The head turns about the top of the torso: the neck covers that pivot and reaches well into the
// head, so a nod or a shake never shows a gap under the chin.
TEST_F(FigureArt, TheNeckReachesIntoTheHead) {
  for (const char* figure : kFigures) {
    auto d = load(figure);
    ASSERT_TRUE(d) << figure;
    const eng::Vec2 pivot = boneOrigin(*d, d->findBone("head"));
    EXPECT_GT(alphaAt(*d, "neck", pivot), 128) << figure;
    // The point 40 units (at full size) above the pivot lies in both pictures.
    const float scale = d->bones[d->findBone("hip")].setup[skel::kY] / 160.0f;
    const eng::Vec2 inside{pivot.x, pivot.y + 40 * scale};
    EXPECT_GT(alphaAt(*d, "neck", inside), 128) << figure;
    EXPECT_GT(alphaAt(*d, "head", inside), 128) << figure;
  }
}

// The main screen shows the dress-up girl at scale 0.9 standing at y 130 on a 768-high screen; her
// idle animation lifts her hips 14 units. Every outfit piece, the tallest cap included, stays on
// screen.
TEST_F(FigureArt, TheDressUpGirlStaysBelowTheTopOfTheMainScreen) {
  auto d = load("Girl_dressup");
  ASSERT_TRUE(d);
  const float limit = (768.0f - 130.0f) / 0.9f - 14.0f;
  float top = 0;
  std::string highest;
  for (const auto& slot : d->slots) {
    const skel::Attachment* a = attachmentOf(*d, slot.name);
    if (!a) continue;
    eng::Vec2 o = boneOrigin(*d, slot.bone);
    // The highest drawn row of the picture, scanning down from its top edge.
    float x0 = a->vertices[0] + o.x, x1 = a->vertices[2] + o.x, y1 = a->vertices[5] + o.y, y0 = a->vertices[1] + o.y;
    for (float y = y1; y > y0; y -= 1) {
      bool drawn = false;
      for (float x = x0; x < x1 && !drawn; x += 2) drawn = alphaAt(*d, slot.name, {x, y}) > 32;
      if (drawn) {
        if (y > top) top = y, highest = slot.name;
        break;
      }
    }
  }
  EXPECT_LE(top, limit) << highest << " reaches " << top;
  EXPECT_GT(top, 600) << "no picture found above the shoulders";
}

// A tapped wardrobe item flies onto the girl and she then wears the slot of the same number: that
// piece must be the item she was shown, not another one. Of the eight items of its category, the
// piece's colours are closest to those of its own tile (tile background left out).
TEST_F(FigureArt, TheDressUpGirlWearsThePieceItsTileShows) {
  auto d = load("Girl_dressup");
  ASSERT_TRUE(d);
  const std::vector<std::vector<std::string>> families = {{"Top_%d"}, {"G_%d"}, {"CAP _ %d"}, {"L_s_%d", "R_s_%d"}};
  const Rgb tileColours[] = {{0xe6, 0xdc, 0xff}, {0xd4, 0xc6, 0xf7}, {0xff, 0xff, 0xff}};
  for (int c = 1; c <= 4; ++c) {
    std::vector<Rgb> tiles;
    for (int k = 1; k <= 8; ++k) {
      auto t = eng::TextureCache::get().load("TQD_200621_V1PBtn" + std::to_string(c) + std::to_string(k) + ".png");
      ASSERT_TRUE(t && t->valid());
      ColourSum sum;
      const auto& px = t->pixels();
      for (size_t i = 0; i + 3 < px.size(); i += 4) {
        Rgb here{double(px[i]), double(px[i + 1]), double(px[i + 2])};
        bool background = std::any_of(std::begin(tileColours), std::end(tileColours), [&](const Rgb& b) { return here.distance(b) < 24; });
        if (px[i + 3] > 128 && !background) sum.add(&px[i]);
      }
      ASSERT_GT(sum.count, 0) << "tile " << c << k << " shows nothing";
      tiles.push_back(sum.mean());
    }
    for (const std::string& family : families[c - 1])
      for (int k = 1; k <= 8; ++k) {
        char slot[32];
        std::snprintf(slot, sizeof slot, family.c_str(), k);
        const Rgb worn = slotColour(*d, slot);
        int nearest = 0;
        for (int t = 1; t < 8; ++t)
          if (worn.distance(tiles[t]) < worn.distance(tiles[nearest])) nearest = t;
        EXPECT_EQ(nearest + 1, k) << slot << " looks like item " << nearest + 1 << " of category " << c;
      }
  }
}

}  // namespace
