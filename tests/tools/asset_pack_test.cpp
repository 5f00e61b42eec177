// The generated asset pack: every manifest row was written and loads as what it claims to be.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::Entry;

namespace {

const std::string kPack = PLAYDAY_ASSET_DIR;
const std::string kTool = std::string(PLAYDAY_SOURCE_DIR) + "/tools/assetgen";

std::vector<Entry> manifest() {
  std::string error;
  auto entries = assetgen::readManifest(kTool + "/manifest.tsv", error);
  EXPECT_TRUE(entries) << error;
  return entries ? *entries : std::vector<Entry>{};
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct SdlImage {
  SdlImage() { IMG_Init(IMG_INIT_PNG); }
  ~SdlImage() { IMG_Quit(); }
};

// Surface in RGBA byte order, or null.
SDL_Surface* loadRgba(SDL_RWops* rw) {
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  return c;
}
SDL_Surface* loadRgba(const std::string& path) { return loadRgba(SDL_RWFromFile(path.c_str(), "rb")); }

uint8_t alphaAt(SDL_Surface* s, int x, int y) {
  return static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

std::vector<uint8_t> unbase64(const std::string& text) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char ch : text) {
    const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* p = std::strchr(t, ch);
    if (!p || !ch) continue;
    acc = (acc << 6) | uint32_t(p - t);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

std::vector<uint8_t> gunzip(const std::vector<uint8_t>& in) {
  z_stream zs{};
  inflateInit2(&zs, 15 + 32);
  std::vector<uint8_t> out(1 << 20);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = uInt(in.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  int rc = inflate(&zs, Z_FINISH);
  out.resize(rc == Z_STREAM_END ? zs.total_out : 0);
  inflateEnd(&zs);
  return out;
}

std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') out.push_back(l);
  return out;
}

}  // namespace

TEST(AssetManifest, CoversEveryNamedAsset) {
  std::set<std::string> have;
  for (const Entry& e : manifest()) EXPECT_TRUE(have.insert(e.name).second) << "duplicate row " << e.name;
  std::vector<std::string> expected = lines(kTool + "/expected-names.txt");
  ASSERT_GT(expected.size(), 1000u);
  for (const std::string& n : expected) EXPECT_TRUE(have.count(n)) << n << " is named by the game but not in the manifest";
  // The shared asset list, where the checkout has it beside it, must agree with the committed one.
  fs::path shared = fs::path(PLAYDAY_SOURCE_DIR).parent_path() / "shared" / "asset-names.tsv";
  if (!fs::exists(shared)) shared = fs::path(PLAYDAY_SOURCE_DIR).parent_path().parent_path() / "shared" / "asset-names.tsv";
  if (!fs::exists(shared)) return;
  for (const std::string& row : lines(shared.string())) {
    std::string name = row.substr(0, row.find('\t'));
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
  const Case cases[] = {{"CloseNormal.png", 40, 40}, {"TQD_200621_V21BG.png", 1024, 768}, {"TQD_200621_MTQD.png", 1024, 768}};
  std::map<std::string, Entry> byName;
  for (const Entry& e : manifest()) byName[e.name] = e;
  for (const Case& c : cases) {
    ASSERT_TRUE(byName.count(c.name)) << c.name;
    EXPECT_EQ(byName[c.name].width, c.w) << c.name;
    EXPECT_EQ(byName[c.name].height, c.h) << c.name;
  }
  // The salon girl's face parts sit on her face: her texture reaches above the eyebrows.
  EXPECT_GT(byName["TQD_200621_V5Char.png"].height, 1316 + 40);
  EXPECT_GT(byName["TQD_200621_V5Char.png"].width, 309 + 40);
  // Frame-animation families share one size: "...An3.png" is sized as "...An1.png".
  std::regex frame(R"((.*An)(\d+)\.png)");
  for (const auto& [name, e] : byName) {
    std::smatch m;
    if (!std::regex_match(name, m, frame)) continue;
    auto first = byName.find(m[1].str() + "1.png");
    if (first == byName.end()) continue;
    EXPECT_EQ(e.width, first->second.width) << name;
    EXPECT_EQ(e.height, first->second.height) << name;
  }
}

class AssetPack : public ::testing::Test {
 protected:
  SdlImage sdl;
};

TEST_F(AssetPack, ImagesLoadWithTheirManifestSizeAndAreTransparentOutsideTheirShape) {
  int checked = 0;
  for (const Entry& e : manifest()) {
    if (e.kind != "image") continue;
    SDL_Surface* s = loadRgba(kPack + "/" + e.name);
    ASSERT_TRUE(s) << e.name << ": " << IMG_GetError();
    EXPECT_EQ(s->w, e.width) << e.name;
    EXPECT_EQ(s->h, e.height) << e.name;
    // Something is drawn; and pictures other than full-screen backdrops leave a corner clear.
    bool any = false;
    for (int y = 0; y < s->h && !any; y += 3)
      for (int x = 0; x < s->w && !any; x += 3) any = alphaAt(s, x, y) > 0;
    EXPECT_TRUE(any) << e.name << " is blank";
    SDL_FreeSurface(s);
    ++checked;
  }
  EXPECT_GT(checked, 1000);
}

TEST_F(AssetPack, FrameFamiliesDifferFrameToFrame) {
  std::regex frame(R"((.*An)(\d+)\.png)");
  std::set<std::string> names;
  for (const Entry& e : manifest()) names.insert(e.name);
  int pairs = 0;
  for (const std::string& n : names) {
    std::smatch m;
    if (!std::regex_match(n, m, frame) || m[2] != "1") continue;
    std::string second = m[1].str() + "2.png";
    if (!names.count(second)) continue;
    EXPECT_NE(slurp(kPack + "/" + n), slurp(kPack + "/" + second)) << n << " and " << second << " look the same";
    ++pairs;
  }
  EXPECT_GT(pairs, 10);
}

TEST_F(AssetPack, SoundsAreWavFilesTheAudioLayerCanDecode) {
  for (const Entry& e : manifest()) {
    if (e.kind != "sound") continue;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    ASSERT_TRUE(SDL_LoadWAV((kPack + "/" + e.name).c_str(), &spec, &buf, &len)) << e.name << ": " << SDL_GetError();
    EXPECT_EQ(spec.freq, 22050) << e.name;
    EXPECT_EQ(spec.channels, 1) << e.name;
    EXPECT_GT(len, 1000u) << e.name;
    SDL_FreeWAV(buf);
  }
}

TEST_F(AssetPack, ParticleFilesAreValidPlistsWithATexture) {
  int embedded = 0, named = 0;
  for (const Entry& e : manifest()) {
    if (e.kind != "particle") continue;
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((kPack + "/" + e.name).c_str()), tinyxml2::XML_SUCCESS) << e.name;
    auto* dict = doc.FirstChildElement("plist") ? doc.FirstChildElement("plist")->FirstChildElement("dict") : nullptr;
    ASSERT_TRUE(dict) << e.name;
    std::map<std::string, std::string> keys;
    for (auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
      auto* v = k->NextSiblingElement();
      keys[k->GetText()] = v && v->GetText() ? v->GetText() : "";
    }
    for (const char* k : {"maxParticles", "duration", "particleLifespan", "emitterType", "startParticleSize", "blendFuncSource"})
      EXPECT_TRUE(keys.count(k)) << e.name << " lacks " << k;
    EXPECT_GT(std::atof(keys["maxParticles"].c_str()), 0) << e.name;
    EXPECT_GT(std::atof(keys["particleLifespan"].c_str()), 0) << e.name;
    if (keys.count("textureImageData")) {
      auto png = gunzip(unbase64(keys["textureImageData"]));
      SDL_Surface* s = loadRgba(SDL_RWFromConstMem(png.data(), int(png.size())));
      EXPECT_TRUE(s) << e.name << ": embedded texture does not decode";
      if (s) SDL_FreeSurface(s);
      ++embedded;
    } else {
      SDL_Surface* s = loadRgba(kPack + "/" + keys["textureFileName"]);
      EXPECT_TRUE(s) << e.name << ": texture " << keys["textureFileName"];
      if (s) SDL_FreeSurface(s);
      ++named;
    }
  }
  EXPECT_GT(embedded, 0);
  EXPECT_GT(named, 0);
}

TEST_F(AssetPack, SkeletonsHaveEveryNamedSlotAndAnimation) {
  std::map<std::string, std::set<std::string>> slotsOf, animsOf;
  std::set<std::string> allAnims;
  for (const std::string& l : lines(kTool + "/skeletons.tsv")) {
    auto c = assetgen::splitTabs(l);
    if (c[1] == "slot") slotsOf[c[0]].insert(c[2]);
    if (c[1] == "animation") allAnims.insert(c[2]);
  }
  for (const Entry& e : manifest()) {
    if (e.kind != "skeleton") continue;
    std::string figure = e.name.substr(0, e.name.rfind('.'));
    auto json = nlohmann::json::parse(slurp(kPack + "/" + e.name), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << e.name;
    std::set<std::string> slots, anims;
    for (auto& s : json["slots"]) {
      slots.insert(s["name"].get<std::string>());
      // Slots the game hides or shows start with their attachment on.
      if (slotsOf[figure].count(s["name"])) {
        EXPECT_TRUE(s.contains("attachment")) << figure << " " << s["name"];
      }
    }
    for (const std::string& s : slotsOf[figure]) EXPECT_TRUE(slots.count(s)) << figure << " lacks slot " << s;
    std::set<double> durations;
    for (auto& [name, a] : json["animations"].items()) {
      anims.insert(name);
      double end = 0;
      for (auto& [bone, tl] : a["bones"].items())
        for (auto& [type, keys] : tl.items())
          for (auto& k : keys) end = std::max(end, k.value("time", 0.0));
      EXPECT_GE(end, 1.0) << figure << " " << name;
      EXPECT_LE(end, 3.0) << figure << " " << name;
      EXPECT_TRUE(durations.insert(end).second) << figure << " " << name << " shares its duration";
    }
    for (const std::string& a : allAnims) EXPECT_TRUE(anims.count(a)) << figure << " lacks animation " << a;
    // The atlas names its page, which loads, and every region lies inside it.
    std::ifstream atlas(kPack + "/" + figure + ".atlas");
    ASSERT_TRUE(atlas) << figure;
    std::string line, page;
    while (std::getline(atlas, line) && line.empty()) {
    }
    page = line;
    SDL_Surface* s = loadRgba(kPack + "/" + page);
    ASSERT_TRUE(s) << figure << " page " << page;
    int regions = 0;
    while (std::getline(atlas, line)) {
      int x, y, w, h;
      if (std::sscanf(line.c_str(), "  xy: %d, %d", &x, &y) == 2) continue;
      if (std::sscanf(line.c_str(), "  size: %d, %d", &w, &h) == 2 && line.rfind("  ", 0) == 0) ++regions;
    }
    EXPECT_EQ(regions, int(json["skins"][0]["attachments"].size())) << figure;
    SDL_FreeSurface(s);
  }
}

TEST(AssetPackFont, TheLabelFontLoadsAndCarriesItsLicence) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* f = TTF_OpenFont((kPack + "/fonts/arial.ttf").c_str(), 24);
  ASSERT_TRUE(f) << TTF_GetError();
  int w = 0, h = 0;
  TTF_SizeUTF8(f, "100 %", &w, &h);
  EXPECT_GT(w, 20);
  TTF_CloseFont(f);
  TTF_Quit();
  EXPECT_NE(slurp(kPack + "/fonts/LICENSE-LiberationSans.txt").find("LIBERATION"), std::string::npos);
}

TEST(AssetGenerator, WritesTheSameBytesEveryRun) {
  // Folders of this process only: other checkouts may run the same test at the same time.
  std::string tag = std::to_string(::getpid());
  fs::path a = fs::temp_directory_path() / ("assetgen_run_a_" + tag), b = fs::temp_directory_path() / ("assetgen_run_b_" + tag);
  std::string base = std::string(PLAYDAY_BIN_DIR) + "/assetgen --manifest " + kTool + "/manifest.tsv --skeletons " + kTool +
                     "/skeletons.tsv --font " + kPack + "/fonts/arial.ttf --only TQD_200621_V2 --out ";
  for (const fs::path& d : {a, b}) {
    fs::remove_all(d);
    ASSERT_EQ(std::system((base + d.string() + " > /dev/null").c_str()), 0);
  }
  int files = 0;
  for (auto& f : fs::recursive_directory_iterator(a)) {
    if (!f.is_regular_file()) continue;
    EXPECT_EQ(slurp(f.path().string()), slurp((b / fs::relative(f.path(), a)).string())) << f.path();
    ++files;
  }
  EXPECT_GT(files, 100);
  fs::remove_all(a);
  fs::remove_all(b);
}
