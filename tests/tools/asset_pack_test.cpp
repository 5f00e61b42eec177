// The generated asset pack: every manifest row was written and loads through the engine's own
// loaders as what it claims to be.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "common/temp_folder.h"
#include "engine/core/files.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_texture.h"
#include "engine/render/label.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_json.h"
#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::Entry;

namespace {

// Checks the generated pack from three sides: the manifest's rows by themselves, the pack's files
// read through the engine's loaders, and the assetgen program run again into temporary folders.
// Tests that load assets use the AssetPack fixture, which points the engine's global asset root at
// the pack, collects every failed load and judges them in TearDown. Geometry tests convert scene
// coordinates into manifest sizes or picture pixels, so a redrawn picture must keep its features
// where the game aims. Many loops are followed by a minimum count, because an empty manifest would
// otherwise pass them without a check.
const std::string kPack = PLAYDAY_ASSET_DIR;
const std::string kTool = std::string(PLAYDAY_SOURCE_DIR) + "/tools/assetgen";

// Reads the table anew on each call. An unreadable manifest fails the calling test but still
// returns an empty list, so the caller goes on with no rows.
std::vector<Entry> manifest() {
  std::string error;
  auto entries = assetgen::readManifest(kTool + "/manifest.tsv", error);
  EXPECT_TRUE(entries) << error;
  return entries ? *entries : std::vector<Entry>{};
}

std::map<std::string, Entry> manifestByName() {
  std::map<std::string, Entry> byName;
  // A repeated name keeps its last row here; CoversEveryNamedAsset is the test that reports
  // duplicates.
  for (const Entry& e : manifest()) byName[e.name] = e;
  return byName;
}

// Reads bytes unchanged. A file that cannot be opened gives an empty string, so a search for text
// in it fails just as it does for wrong contents.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Blank lines and lines starting with "#" are dropped, so callers can split every returned row
// without checking for them.
std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') out.push_back(l);
  return out;
}

// The pack as the game's asset folder; every asset the loaders report as broken is collected.
class AssetPack : public ::testing::Test {
 protected:
  // The root and observer are global to the engine, so the former root is kept for TearDown to put
  // back.
  void SetUp() override {
    previousRoot_ = eng::Files::assetRoot();
    eng::Files::setAssetRoot(kPack);
    // The observer holds `this` and must be removed before the fixture is destroyed. The set keeps
    // a name once, however often its load fails.
    eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
      if (!ok) broken_.insert(name);
    });
  }
  void TearDown() override {
    // The message is evaluated only when the check fails, so begin() is never dereferenced on an
    // empty set.
    EXPECT_TRUE(broken_.empty()) << "first broken asset: " << *broken_.begin();
    eng::Files::setAssetObserver(nullptr);
    // The cached textures were loaded from the pack, so they are dropped before the former root
    // returns.
    eng::TextureCache::get().clear();
    eng::Files::setAssetRoot(previousRoot_);
  }
  std::set<std::string> broken_;
  std::string previousRoot_;
};

// Takes just a file name, so it can also be handed to loadSkeleton() as its texture loader.
std::shared_ptr<eng::Texture> loadTexture(const std::string& file) {
  eng::TextureCache& cache = eng::TextureCache::get();
  return cache.share(cache.load(file));
}

}  // namespace

TEST(AssetManifest, CoversEveryNamedAsset) {
  std::set<std::string> have;
  // insert() reports false in `second` when the name is already there, so one pass both fills the
  // set and finds duplicates.
  for (const Entry& e : manifest()) EXPECT_TRUE(have.insert(e.name).second) << "duplicate row " << e.name;
  std::vector<std::string> expected = lines(kTool + "/expected-names.txt");
  ASSERT_GT(expected.size(), 1000u);
  for (const std::string& n : expected) EXPECT_TRUE(have.count(n)) << n << " is named by the game but not in the manifest";
  // The shared asset list, where the checkout has it beside it, must agree with the committed one.
  fs::path shared = fs::path(PLAYDAY_SOURCE_DIR).parent_path() / "shared" / "asset-names.tsv";
  if (!fs::exists(shared)) shared = fs::path(PLAYDAY_SOURCE_DIR).parent_path().parent_path() / "shared" / "asset-names.tsv";
  // With no shared list at either place the test ends here, having checked the committed list
  // alone.
  if (!fs::exists(shared)) return;
  for (const std::string& row : lines(shared.string())) {
    // The name is the first column; a row without a tab is taken whole, because substr accepts
    // npos as its length.
    std::string name = row.substr(0, row.find('\t'));
    // Rows marked pattern-unresolved are not required to be in the manifest. The tabs on both
    // sides keep the mark from matching part of another column.
    if (row.find("\tpattern-unresolved\t") == std::string::npos) {
      EXPECT_TRUE(have.count(name)) << name << " (shared asset list) is not in the manifest";
    }
  }
}

TEST(AssetManifest, SizesTheGameReliesOn) {
  struct Case {
    const char* name;
    int w, h;
  };
  const Case cases[] = {{"CloseNormal.png", 40, 40}, {"TQD_200621_V21BG.png", 1024, 768}, {"TQD_200621_MTQD.png", 1024, 768},
                        {"BlackBg.png", 1024, 768}};
  auto byName = manifestByName();
  for (const Case& c : cases) {
    // Checked first because [] would insert a default row for a missing name and the size checks
    // would then report a misleading mismatch.
    ASSERT_TRUE(byName.count(c.name)) << c.name;
    EXPECT_EQ(byName[c.name].width, c.w) << c.name;
    EXPECT_EQ(byName[c.name].height, c.h) << c.name;
  }
  // The salon girl is anchored at her feet and centred: her face parts at (309, 1273), (187, 1273)
  // and (250, 1175) sit symmetrically about her middle, inside her texture.
  const Entry& girl = byName["TQD_200621_V5Char.png"];
  // The middle is then x = 250: the parts at 309 and 187 average 248, and the third stands at 250
  // itself.
  EXPECT_EQ(girl.width, 500);
  EXPECT_GT(girl.height, 1316 + 100);
  // Frame-animation families share one size: "...An3.png" is sized as "...An1.png".
  std::regex frame(R"((.*An)(\d+)\.png)");
  for (const auto& [name, e] : byName) {
    std::smatch m;
    if (!std::regex_match(name, m, frame)) continue;
    // For "...An3.png" the first group is "...An", so this looks up "...An1.png". find() leaves
    // the map unchanged while the loop walks it; a family with no frame 1 is skipped.
    auto first = byName.find(m[1].str() + "1.png");
    if (first == byName.end()) continue;
    EXPECT_EQ(e.width, first->second.width) << name;
    EXPECT_EQ(e.height, first->second.height) << name;
  }
}

TEST(AssetManifest, CloseUpHitAreasMeetTheProbeOnTheHintPath) {
  // The spa close-ups: a hint drags the finger from a slot of the pop-up (at (512, 325)) to a limb
  // in the pop-up; the tool's probe rides at an offset from the finger. Each limb's hit area, a
  // scene sprite at its own place, must reach the probe somewhere along that path.
  struct Case {
    const char* hitArea;
    float hitX, hitY;      // the hit area's place in the scene
    float slotX, slotY;    // the slot, in the pop-up
    float limbX, limbY;    // the hint's end, in the pop-up
    float probeX, probeY;  // probe offset from the finger
  };
  const Case cases[] = {
      {"TQD_200621_V51HandD.png", 273, 373, 785, 410, 200, 275, -105, 135},  // hand, soap
      {"TQD_200621_V51HandD.png", 273, 373, 785, 265, 200, 275, -170, 50},   // hand, shower
      {"TQD_200621_V51HandD.png", 273, 373, 785, 120, 200, 275, 0, 0},       // hand, towel
      {"TQD_200621_V53LegD.png", 542, 355, 785, 410, 464, 286, 0, 0},        // leg, sponge
      {"TQD_200621_V53LegD.png", 542, 355, 785, 265, 464, 286, -170, 50},    // leg, shower
      {"TQD_200621_V53LegD.png", 542, 355, 785, 410, 464, 286, -105, 135},   // leg, cream
  };
  auto byName = manifestByName();
  const Entry& pop = byName["TQD_200621_V51HandPop.png"];
  // The pop-up is centred at (512, 325), so this is its lower left corner in the scene, and adding
  // it turns pop-up coordinates into scene ones. A pop-up 600 wide would start at x = 212.
  float originX = 512 - pop.width / 2.0f, originY = 325 - pop.height / 2.0f;
  // The probe is taken to be as large as CloseNormal.png, which SizesTheGameReliesOn holds at 40
  // by 40, so half of it is 20.
  const float probeHalf = byName["CloseNormal.png"].width / 2.0f;
  for (const Case& c : cases) {
    const Entry& hit = byName[c.hitArea];
    // The offset shifts both ends alike, so the probe runs parallel to the finger. In the first
    // case it goes from (680, 545) to (95, 410), measured in the pop-up.
    float fromX = originX + c.slotX + c.probeX, fromY = originY + c.slotY + c.probeY;
    float toX = originX + c.limbX + c.probeX, toY = originY + c.limbY + c.probeY;
    bool met = false;
    // Tries 101 points including both ends. The longest run in x is 585, so steps are at most 5.85
    // there, much finer than the probe's 40.
    for (int i = 0; i <= 100 && !met; ++i) {
      float x = fromX + (toX - fromX) * i / 100, y = fromY + (toY - fromY) * i / 100;
      // Two boxes overlap when their centres are closer than the sum of their half sizes on both
      // axes; edges that only touch do not count.
      met = std::abs(x - c.hitX) < hit.width / 2.0f + probeHalf && std::abs(y - c.hitY) < hit.height / 2.0f + probeHalf;
    }
    EXPECT_TRUE(met) << c.hitArea << " with probe offset (" << c.probeX << ", " << c.probeY << ")";
  }
}

TEST_F(AssetPack, ImagesLoadWithTheirManifestSize) {
  int checked = 0;
  for (const Entry& e : manifest()) {
    if (e.kind != "image") continue;
    auto t = loadTexture(e.name);
    ASSERT_TRUE(t && t->valid()) << e.name;
    EXPECT_EQ(t->width(), e.width) << e.name;
    EXPECT_EQ(t->height(), e.height) << e.name;
    const auto& px = t->pixels();
    bool drawn = false;
    // Looks at the alpha of every seventh pixel and stops at the first visible one. A 40 by 40
    // picture gets at most 229 looks, which keeps a thousand pictures quick.
    for (size_t i = 3; i < px.size() && !drawn; i += 4 * 7) drawn = px[i] > 0;
    EXPECT_TRUE(drawn) << e.name << " is blank";
    ++checked;
    // Keeps the decoded pixels of over a thousand pictures from piling up in the cache.
    if (checked % 100 == 0) eng::TextureCache::get().clear();
  }
  EXPECT_GT(checked, 1000);
}

TEST_F(AssetPack, ObjectImagesAreTransparentAroundTheirShape) {
  // The pixel-exact touch test reads alpha: pictures of things leave their corners clear.
  for (const char* name : {"TQD_200621_V21Fruit1.png", "TQD_200621_V51Hand.png", "TQD_200621_V21Knife.png",
                           "TQD_200621_V22BowlB.png", "TQD_200621_MSPlayBtn.png", "TQD_200621_V5Char.png"}) {
    auto t = loadTexture(name);
    ASSERT_TRUE(t && t->valid()) << name;
    const auto& px = t->pixels();
    EXPECT_EQ(px[3], 0) << name << " top-left corner";
    // Alpha is the fourth byte of a pixel. For 40 by 40 the last pixel is 1599, so its alpha is
    // byte 6399 of 6400. The cast makes the product size_t.
    EXPECT_EQ(px[(size_t(t->width()) * t->height() - 1) * 4 + 3], 0) << name << " bottom-right corner";
  }
}

TEST_F(AssetPack, EarCloseUpDrawsTheMazeWhereItsWallsAre) {
  // The ear's close-up stands at (512, 325); the ball rides the corridor from (210, 399) to the
  // goal at (678, 218) between invisible wall markers. The picture shows the canal open along
  // that path and its walls drawn where the markers lie.
  auto t = loadTexture("TQD_200621_V43PopB.png");
  ASSERT_TRUE(t && t->valid());
  auto pixel = [&](eng::Vec2 scene) {
    // The picture's centre stands at (512, 325), and y grows upwards in the scene but downwards in
    // the rows. In an 800 by 600 picture (300, 399) becomes column 188, row 226. Points must lie
    // inside the picture, as the index is used unchecked.
    const int x = int(scene.x - 512 + t->width() / 2.0f), y = int(t->height() / 2.0f - (scene.y - 325));
    const uint8_t* p = &t->pixels()[(size_t(y) * t->width() + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto differs = [](std::array<int, 3> a, std::array<int, 3> b) {
    // Allows for shading: channel differences of 15, 10 and 10 add up to 35 and still count as one
    // colour, and so does exactly 40.
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
  };
  // The reference colour is taken from the picture itself, at a point on the first stretch of the
  // path, so the canal may be repainted without changing the test.
  const std::array<int, 3> canal = pixel({300, 399});
  const eng::Vec2 path[] = {{240, 399}, {400, 399}, {530, 410}, {600, 320}, {665, 235}};
  for (size_t i = 0; i + 1 < std::size(path); ++i)
    for (int k = 0; k <= 20; ++k) {
      // 21 points on each stretch, both ends included; the first stretch, 160 long, is read every
      // 8 units. The float divisor matters, since k / 20 in integers would be 0 until the end.
      const eng::Vec2 at = path[i] + (path[i + 1] - path[i]) * (k / 20.0f);
      EXPECT_FALSE(differs(pixel(at), canal)) << "the canal is not open at (" << at.x << ", " << at.y << ")";
    }
  for (eng::Vec2 wall : {eng::Vec2{164, 413}, {300, 352}, {400, 443}, {246, 341}, {222, 454}, {549, 458}, {602, 399},
                         {548, 313}, {639, 222}, {708, 173}, {721, 203}})
    EXPECT_TRUE(differs(pixel(wall), canal)) << "no wall drawn at (" << wall.x << ", " << wall.y << ")";
}

TEST_F(AssetPack, EyeCloseUpsPutTheEyeWhereItIsTreated) {
  // The eye's close-ups stand at (750, 325): the tap that zooms in and the eye drop aim at
  // (640, 315), the pupil of both pictures; the muds at (489, 358), (493, 294) and (771, 262) lie
  // on the skin round the eye, not on its white.
  for (const char* name : {"TQD_200621_V42EyePop1.png", "TQD_200621_V42EyePop2.png"}) {
    auto t = loadTexture(name);
    ASSERT_TRUE(t && t->valid()) << name;
    auto pixel = [&](eng::Vec2 scene) {
      // The same conversion as for the ear, with the picture's centre at (750, 325); alpha is kept
      // too, for the opacity check on the pupil.
      const int x = int(scene.x - 750 + t->width() / 2.0f), y = int(t->height() / 2.0f - (scene.y - 325));
      const uint8_t* p = &t->pixels()[(size_t(y) * t->width() + x) * 4];
      return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<int, 4> pupil = pixel({640, 315});
    // Dark means the three channels average below 120, whatever the hue.
    EXPECT_LT(pupil[0] + pupil[1] + pupil[2], 3 * 120) << name << ": no dark pupil at the eye's point";
    EXPECT_EQ(pupil[3], 255) << name;
    // The mud places are checked on the first picture only.
    if (std::string(name) != "TQD_200621_V42EyePop1.png") continue;
    for (eng::Vec2 mud : {eng::Vec2{489, 358}, {493, 294}, {771, 262}}) {
      const std::array<int, 4> p = pixel(mud);
      // White needs all three channels above 245, so one channel at 245 or less already counts as
      // off the white.
      EXPECT_FALSE(p[0] > 245 && p[1] > 245 && p[2] > 245) << "mud at (" << mud.x << ", " << mud.y << ") on the white";
    }
  }
}

TEST_F(AssetPack, FrameFamiliesDifferFrameToFrame) {
  std::regex frame(R"((.*An)(\d+)\.png)");
  std::set<std::string> names;
  for (const Entry& e : manifest()) names.insert(e.name);
  int pairs = 0;
  for (const std::string& n : names) {
    std::smatch m;
    // Picks only frame 1, so each family is compared once, its first frame against its second. The
    // number is compared as text, so "An11" is not mistaken for it.
    if (!std::regex_match(n, m, frame) || m[2] != "1") continue;
    std::string second = m[1].str() + "2.png";
    if (!names.count(second)) continue;
    EXPECT_NE(loadTexture(n)->pixels(), loadTexture(second)->pixels()) << n << " and " << second << " look the same";
    ++pairs;
  }
  EXPECT_GT(pairs, 10);
}

TEST_F(AssetPack, ParticleFilesLoadWithTheirTextures) {
  // A config that carries textureImageData counts as embedded, any other as naming its image. The
  // totals below require at least one of each.
  int embedded = 0, named = 0;
  for (const Entry& e : manifest()) {
    if (e.kind != "particle") continue;
    eng::ParticleConfig cfg;
    ASSERT_TRUE(eng::ParticleSystem::loadConfig(e.name, cfg)) << e.name;
    EXPECT_GT(cfg.maxParticles, 0) << e.name;
    EXPECT_GT(cfg.life, 0) << e.name;
    EXPECT_GT(cfg.startSize, 0) << e.name;
    auto tex = eng::particles::loadParticleTexture(e.name, cfg);
    EXPECT_TRUE(tex && tex->valid()) << e.name;
    (cfg.textureImageData.empty() ? named : embedded)++;
  }
  // Both ways of giving a particle image are exercised.
  EXPECT_GT(embedded, 0);
  EXPECT_GT(named, 0);
}

TEST_F(AssetPack, SkeletonsHaveEveryNamedSlotAndAnimation) {
  std::map<std::string, std::set<std::string>> slotsOf;
  std::map<std::string, float> durationOf;
  for (const std::string& l : lines(kTool + "/skeletons.tsv")) {
    auto c = assetgen::splitTabs(l);
    // Slots are kept per figure, but animations only by name: every figure must therefore have
    // every animation listed, whichever figure its row names.
    if (c[1] == "slot") slotsOf[c[0]].insert(c[2]);
    if (c[1] == "animation") durationOf[c[2]] = std::stof(c[3]);
  }
  int figures = 0;
  for (const Entry& e : manifest()) {
    if (e.kind != "skeleton") continue;
    std::string figure = e.name.substr(0, e.name.rfind('.'));
    auto data = eng::skel::loadSkeleton(e.name, figure + ".atlas", 1.0f, loadTexture);
    ASSERT_TRUE(data) << e.name;
    ASSERT_TRUE(data->atlas && !data->atlas->empty()) << figure;
    for (const auto& a : data->attachments) EXPECT_TRUE(a.region) << figure << " attachment " << a.name << " has no region";
    for (const std::string& s : slotsOf[figure]) {
      // A negative index means the slot is absent, so the fatal check must come before the index
      // is used.
      int i = data->findSlot(s);
      ASSERT_GE(i, 0) << figure << " lacks slot " << s;
      // Slots the game hides or shows start with their attachment on.
      EXPECT_GE(data->slots[i].attachment, 0) << figure << " " << s;
    }
    // Started afresh for each figure: durations must differ within a figure, while two figures may
    // share them.
    std::set<float> seen;
    for (const auto& [name, duration] : durationOf) {
      int i = data->findAnimation(name);
      ASSERT_GE(i, 0) << figure << " lacks animation " << name;
      const auto& anim = data->animations[i];
      EXPECT_FLOAT_EQ(anim.duration, duration) << figure << " " << name;
      EXPECT_FALSE(anim.curves.empty()) << figure << " " << name << " moves nothing";
      EXPECT_TRUE(seen.insert(anim.duration).second) << figure << " " << name << " shares its duration";
    }
    ++figures;
  }
  // An exact count, so a skeleton row that is added or lost has to be reflected here.
  EXPECT_EQ(figures, 5);
}

TEST_F(AssetPack, TheLabelFontRendersAndCarriesItsLicence) {
  auto label = eng::Label::createWithTTF("100", "fonts/arial.ttf", 40);
  ASSERT_TRUE(label);
  // A width above 20 shows that the digits were laid out and not just that a label object exists.
  EXPECT_GT(label->contentSize().width, 20);
  EXPECT_NE(slurp(kPack + "/fonts/LICENSE-LiberationSans.txt").find("LIBERATION"), std::string::npos);
}

TEST_F(AssetPack, CarriesTheEmojiSetsLicence) {
  std::string text = slurp(kPack + "/LICENSE-FluentEmoji.txt");
  EXPECT_NE(text.find("Microsoft Corporation"), std::string::npos);
  EXPECT_NE(text.find("Permission is hereby granted"), std::string::npos);
}

TEST(AssetGenerator, StopsNamingAMissingEmojiSet) {
  test_support::TempFolder tmp{"assetgen"};
  fs::path out = tmp / "out";
  fs::path log = tmp / "assetgen.log";
  std::string missing = (tmp / "no_such_emoji" / "icons.json").string();
  std::string cmd = std::string(PLAYDAY_BIN_DIR) + "/assetgen --manifest " + kTool + "/manifest.tsv --skeletons " + kTool +
                    "/skeletons.tsv --font " + kPack + "/fonts/arial.ttf --emoji " + missing + " --out " + out.string() +
                    " 2> " + log.string();
  EXPECT_NE(std::system(cmd.c_str()), 0);
  // The complaint must contain the full path that was passed, so a bare failure is not enough.
  EXPECT_NE(slurp(log.string()).find(missing), std::string::npos) << slurp(log.string());
  // The tool must give up before it writes any picture; this one stands for the rest.
  EXPECT_FALSE(fs::exists(out / "TQD_200621_V21Fruit1.png"));
}

TEST(AssetGenerator, RefusesAPictureMadeOfARowThatIsMissing) {
  // A slot button showing its tool, a layer cut to a close-up: the row it names must exist.
  test_support::TempFolder tmp{"assetgen"};
  const fs::path dir = tmp.path();
  // slot.png refers to tool.png, which has a row, while dust.png refers to a hand that has none.
  // The temporary stream closes the file at the end of the statement, so the tool reads it
  // complete.
  std::ofstream(dir / "manifest.tsv") << "tool.png\timage\t40\t40\temoji:soap\t-\t-\n"
                                       << "slot.png\timage\t60\t60\ttile:@tool.png\t-\t-\n"
                                       << "dust.png\timage\t60\t60\tcoat:dust/@no-such-hand.png\t-\t-\n";
  std::string cmd = std::string(PLAYDAY_BIN_DIR) + "/assetgen --manifest " + (dir / "manifest.tsv").string() + " --skeletons " +
                    kTool + "/skeletons.tsv --font " + kPack + "/fonts/arial.ttf --out " + (dir / "out").string() + " 2> " +
                    (dir / "err.txt").string();
  EXPECT_NE(std::system(cmd.c_str()), 0);
  std::string err = slurp((dir / "err.txt").string());
  EXPECT_NE(err.find("no-such-hand.png"), std::string::npos) << err;
  // The reference that does resolve must not be listed among the missing ones.
  EXPECT_EQ(err.find("tool.png,"), std::string::npos) << err;
  // One bad row refuses the whole run: slot.png is sound in itself and still must not be written.
  EXPECT_FALSE(fs::exists(dir / "out" / "slot.png"));
}

TEST(AssetGenerator, WritesLabelsOnlyWhenAskedTo) {
  // The pack's pictures carry no text; --labels, for telling pictures apart while drawing them,
  // writes each row's label on its picture.
  test_support::TempFolder tmp{"assetgen"};
  fs::path plain = tmp / "plain", labelled = tmp / "labelled";
  std::string base = std::string(PLAYDAY_BIN_DIR) + "/assetgen --manifest " + kTool + "/manifest.tsv --skeletons " + kTool +
                     "/skeletons.tsv --font " + kPack + "/fonts/arial.ttf --only TQD_200621_V51UseTool --out ";
  ASSERT_EQ(std::system((base + plain.string() + " > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((base + labelled.string() + " --labels > /dev/null").c_str()), 0);
  int differ = 0, files = 0;
  for (auto& f : fs::directory_iterator(plain)) {
    if (f.path().extension() != ".png") continue;
    std::string name = f.path().filename().string();
    // The unlabelled run must match the pack byte for byte, which also shows that the pack was
    // made by the present tool and manifest.
    EXPECT_EQ(slurp(f.path().string()), slurp(kPack + "/" + name)) << name << " differs from the pack's";
    differ += slurp(f.path().string()) != slurp((labelled / name).string());
    ++files;
  }
  EXPECT_GT(files, 10);
  // More than half must differ, not all: with 12 files at least 7 have to.
  EXPECT_GT(differ, files / 2) << "--labels wrote no labels";
}

TEST(AssetGenerator, WritesTheSameBytesEveryRun) {
  test_support::TempFolder tmp{"assetgen"};
  fs::path a = tmp / "a", b = tmp / "b";
  std::string base = std::string(PLAYDAY_BIN_DIR) + "/assetgen --manifest " + kTool + "/manifest.tsv --skeletons " + kTool +
                     "/skeletons.tsv --font " + kPack + "/fonts/arial.ttf --only TQD_200621_V2 --out ";
  for (const fs::path& d : {a, b}) {
    // Starts each run from no folder, so every file compared was written by that run.
    fs::remove_all(d);
    ASSERT_EQ(std::system((base + d.string() + " > /dev/null").c_str()), 0);
  }
  int files = 0;
  for (auto& f : fs::recursive_directory_iterator(a)) {
    if (!f.is_regular_file()) continue;
    // Files are paired by their path relative to the output folder. One that the second run did
    // not write reads as empty and so differs from any file with contents.
    EXPECT_EQ(slurp(f.path().string()), slurp((b / fs::relative(f.path(), a)).string())) << f.path();
    ++files;
  }
  // Guards against a name filter that matches little or nothing, which would leave the loop with
  // nothing to compare.
  EXPECT_GT(files, 100);
}
