// Pictures of the generated pack that must agree with where the game shows them: the salon girl's
// eye parts over the holes in her face, hair and lashes drawn inside their pictures, the colours of
// the yes and no buttons, and the channel icon at the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/texture.h"

namespace {

class PackPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Files::assetRoot();
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
  }
  void TearDown() override {
    eng::TextureCache::get().clear();
    eng::Files::setAssetRoot(previousRoot_);
  }
  std::shared_ptr<eng::Texture> load(const std::string& file) {
    eng::TextureCache& cache = eng::TextureCache::get();
    auto t = cache.share(cache.load(file));
    EXPECT_TRUE(t && t->valid()) << file;
    return t;
  }
  struct Px {
    int r, g, b, a;
  };
  // Pixel at (x, y), y down; transparent outside the picture.
  static Px at(const eng::Texture& t, int x, int y) {
    if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return {0, 0, 0, 0};
    const uint8_t* p = &t.pixels()[(size_t(y) * t.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  std::string previousRoot_;
};

// The salon girl blinks by showing the closed-eye picture over each eye (at (309, 1273) and,
// mirrored, at (187, 1273) in her 500 x 1500 picture, y up). Wherever her face leaves a hole for
// the eye white, the closed eye must cover it, or the white shows through the shut lid.
TEST_F(PackPictures, TheSalonGirlsClosedEyesCoverTheEyeHoles) {
  auto girl = load("TQD_200621_V5Char.png");
  auto lid = load("TQD_200621_V5CharEBlink0.png");
  ASSERT_TRUE(girl && lid);
  struct Eye {
    int x, y;
    bool mirrored;
  };
  const Eye kEyes[] = {{309, 1273, false}, {187, 1273, true}};
  for (const Eye& e : kEyes) {
    const int cx = e.x, cy = girl->height() - e.y;  // y down
    int holes = 0;
    for (int dy = -30; dy <= 30; ++dy)
      for (int dx = -50; dx <= 50; ++dx) {
        if (at(*girl, cx + dx, cy + dy).a >= 128) continue;
        // Only the holes inside the face: skin all round at this height, left and right.
        if (at(*girl, cx - 60, cy + dy).a < 128 || at(*girl, cx + 60, cy + dy).a < 128) continue;
        ++holes;
        int lx = lid->width() / 2 + (e.mirrored ? -dx : dx), ly = lid->height() / 2 + dy;
        EXPECT_GT(at(*lid, lx, ly).a, 200) << "the closed eye at x " << e.x << " leaves the hole open at (" << dx << ", " << dy << ")";
      }
    EXPECT_GT(holes, 500) << "no eye hole in the face at x " << e.x;
  }
}

// Hair, lashes, liners, brows and closed eyes end inside their pictures: nothing drawn touches the
// border, so no part is cut off by a straight image edge.
TEST_F(PackPictures, HairAndEyePartsStayInsideTheirPictures) {
  std::vector<std::string> files = {"TQD_200621_V5CharHair.png", "TQD_200621_V5CharELesh0.png", "TQD_200621_V5CharELiner0.png",
                                    "TQD_200621_V5CharEBlink0.png", "TQD_200621_V5CharEBrow.png", "TQD_200621_V5CharLips.png"};
  for (int family : {2, 3})
    for (int i = 1; i <= 8; ++i) files.push_back("TQD_200621_V52FaceUse" + std::to_string(family * 10 + i) + ".png");
  for (const std::string& f : files) {
    auto t = load(f);
    if (!t) continue;
    int touching = 0;
    for (int x = 0; x < t->width(); ++x) touching += (at(*t, x, 0).a > 64) + (at(*t, x, t->height() - 1).a > 64);
    for (int y = 0; y < t->height(); ++y) touching += (at(*t, 0, y).a > 64) + (at(*t, t->width() - 1, y).a > 64);
    EXPECT_EQ(touching, 0) << f << " is cut by its picture's edge";
  }
}

// A child reads green as yes and red as no: the body of every yes button is green, of every no
// button red. The point sampled lies on the button's body beside its icon.
TEST_F(PackPictures, YesButtonsAreGreenAndNoButtonsRed) {
  struct Button {
    const char* file;
    float fx, fy;  // the sampled point, in fractions of the picture
    bool yes;
  };
  const Button kButtons[] = {
      {"WVidAdPopBtnY.png", 0.16f, 0.5f, true}, {"WVidAdPopBtnN.png", 0.16f, 0.5f, false},
      {"AdPopupYes.png", 0.12f, 0.5f, true},    {"AdPopupNo.png", 0.12f, 0.5f, false},
  };
  for (const Button& b : kButtons) {
    auto t = load(b.file);
    if (!t) continue;
    Px p = at(*t, int(b.fx * t->width()), int(b.fy * t->height()));
    ASSERT_GT(p.a, 200) << b.file << " has no body at the sampled point";
    if (b.yes) {
      EXPECT_GT(p.g, p.r + 40) << b.file << " is not green";
    } else {
      EXPECT_GT(p.r, p.g + 40) << b.file << " is not red";
    }
  }
}

// The channel icon stands at (974, 155) on the main screen, (1021, 629) on the activity selection,
// (1011, 643) on the sub-level selection and (980, 269) on the loading screen, the centre of its
// picture there, on a screen 1024 wide: most of what it shows lies on the screen in every one.
TEST_F(PackPictures, TheChannelIconShowsOnEveryScreenItStandsOn) {
  auto icon = load("Icon_YT.png");
  ASSERT_TRUE(icon);
  const float kCentresX[] = {974, 1021, 1011, 980};
  for (float centre : kCentresX) {
    int shown = 0, inside = 0;
    for (int y = 0; y < icon->height(); ++y)
      for (int x = 0; x < icon->width(); ++x) {
        if (at(*icon, x, y).a < 128) continue;
        ++shown;
        inside += centre - icon->width() / 2.0f + x < 1024;
      }
    ASSERT_GT(shown, 0);
    EXPECT_GE(float(inside) / shown, 0.8f) << "at x " << centre;
  }
}

// The face make-up scene offers its categories on a row of tabs; a child tells them apart only by
// what they show. Every category that hands out a tool shows that tool on its tab: the tool's main
// colour covers a visible part of the tab.
TEST_F(PackPictures, TheMakeUpTabsShowTheToolsTheyHandOut) {
  for (int category : {1, 2, 3, 5, 6}) {
    const std::string tabFile = "TQD_200621_V52PnlTool" + std::to_string(category) + ".png";
    const std::string toolFile = "TQD_200621_V52Use" + std::to_string(category) + "1.png";
    auto tab = load(tabFile), tool = load(toolFile);
    ASSERT_TRUE(tab && tool);
    // The tool's most common opaque colour, in steps of 16 per channel.
    std::map<int, int> counts;
    for (int y = 0; y < tool->height(); ++y)
      for (int x = 0; x < tool->width(); ++x) {
        Px p = at(*tool, x, y);
        if (p.a > 200) ++counts[(p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16)];
      }
    ASSERT_FALSE(counts.empty()) << toolFile << " is empty";
    const int mode = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    const int r = (mode >> 8) * 16 + 8, g = ((mode >> 4) & 15) * 16 + 8, b = (mode & 15) * 16 + 8;
    int alike = 0;
    for (int y = 0; y < tab->height(); ++y)
      for (int x = 0; x < tab->width(); ++x) {
        Px p = at(*tab, x, y);
        if (p.a > 200 && std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < 48) ++alike;
      }
    EXPECT_GE(alike, tab->width() * tab->height() / 100) << tabFile << " does not show " << toolFile;
  }
}

// The salon close-ups show the hand and the leg whole: apart from the wrist and the shin, which
// come out of the sleeve at the top, nothing touches the picture's sides or bottom, so no finger or
// toe is cut off by a straight edge.
TEST_F(PackPictures, CloseUpHandAndLegAreNotCutAtThePicturesEdges) {
  for (const char* file : {"TQD_200621_V51Hand.png", "TQD_200621_V53Leg.png"}) {
    auto t = load(file);
    ASSERT_TRUE(t);
    int touching = 0;
    for (int y = 0; y < t->height(); ++y) touching += (at(*t, 0, y).a > 0) + (at(*t, t->width() - 1, y).a > 0);
    for (int x = 0; x < t->width(); ++x) touching += at(*t, x, t->height() - 1).a > 0;
    EXPECT_EQ(touching, 0) << file;
  }
}

}  // namespace
