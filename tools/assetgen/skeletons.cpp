#include "skeletons.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "canvas.h"
#include "painters.h"

namespace assetgen {

namespace {

using Json = nlohmann::ordered_json;

struct Bone {
  const char* name;
  const char* parent;
  float x, y;  // relative to the parent
};
// The figure stands on its root at the feet, y up; the head is large (a cartoon child).
const Bone kBones[] = {
    {"root", nullptr, 0, 0},      {"hip", "root", 0, 160},     {"torso", "hip", 0, 0},
    {"head", "torso", 0, 260},    {"eyes", "head", 0, 175},    {"mouth", "head", 0, 115},
    {"arm_l", "torso", -110, 230}, {"arm_r", "torso", 110, 230}, {"leg_l", "root", -45, 160},
    {"leg_r", "root", 45, 160},
};

struct Part {
  const char* slot;
  const char* bone;
  float x, y, w, h;  // attachment centre in skeleton space
  const char* shape;
  int colourRole;  // 0 skin, 1 clothes, 2 hair, 3 iris, 4 shoes, 5 lips
  bool setup;      // shown in the setup pose
};
// Limbs and the neck reach past their pivots with round caps centred on them, and the head overlaps
// the neck, so turning a bone never opens a gap. The eye slots are the irises: the whites are part of
// the head and leave them room to look about (the eye bone moves 12 either way).
const Part kBody[] = {
    {"hair_back", "head", 0, 562, 300, 300, "fig-hairback", 2, true},
    {"leg_l", "leg_l", -45, 99, 56, 178, "fig-limb", 0, true},
    {"leg_r", "leg_r", 45, 99, 56, 178, "fig-limb", 0, true},
    {"shoe_l", "leg_l", -45, 22, 80, 44, "shoe", 4, true},
    {"shoe_r", "leg_r", 45, 22, 80, 44, "shoe", 4, true},
    {"arm_l", "arm_l", -110, 300.5f, 50, 221, "fig-limb:2", 0, true},
    {"arm_r", "arm_r", 110, 300.5f, 50, 221, "fig-limb:2", 0, true},
    {"body", "torso", 0, 275, 200, 250, "top:0", 1, true},
    {"neck", "torso", 0, 430, 48, 80, "fig-limb:1", 0, true},
    {"head", "head", 0, 575, 250, 250, "fig-head", 0, true},
    {"eye_l", "eyes", -48, 592, 30, 30, "fig-iris", 3, true},
    {"eye_r", "eyes", 48, 592, 30, 30, "fig-iris", 3, true},
    {"blink", "eyes", 0, 592, 160, 60, "fig-blink", 0, false},
    {"mouth", "mouth", 0, 535, 60, 30, "fig-mouth", 5, true},
    {"hair_front", "head", 0, 674, 270, 72, "fig-fringe", 2, true},
    {"brows", "eyes", 0, 630, 150, 22, "fig-brows", 2, true},
};

struct Look {
  const char* style;
  const char* skin;
  const char* hair;
  const char* iris;
  const char* lips;
  const char* shoes;  // the dress-up girl starts barefoot: the shoes she is given are drawn over her feet
  float scale;     // the boys are smaller: on the dance stage they stand higher up at scale 0.7
  float pixels;    // atlas pixels per skeleton unit: the kitchen shows the girl at 1.5 times her size
  float headRise;  // the head bone above the torso: the dress-up girl's head sits lower, so that a
                   // cap stays on screen where the main screen shows her
};
const Look kLooks[] = {{"girl", "ffd9bf", "8a4b2a", "7a4a2a", "f0708a", "302020", 1.0f, 1.5f, 260},
                       {"dressup", "ffd9bf", "8a4b2a", "7a4a2a", "f0708a", "ffd9bf", 1.0f, 1.0f, 236},
                       {"boy", "f0c09a", "3a2618", "4a3020", "d98a7a", "302020", 0.78f, 1.0f, 260},
                       {"dancer", "ffd9bf", "e8b040", "3a7fcf", "f0708a", "302020", 1.0f, 1.0f, 260}};

const Look& lookFor(const std::string& style) {
  for (const auto& l : kLooks)
    if (style == l.style) return l;
  return kLooks[0];
}

bool onHead(const std::string& bone) { return bone == "head" || bone == "eyes" || bone == "mouth"; }

struct Motion {
  const char* name;
  const char* bone;
  const char* type;  // rotate, translate, scale
  float ax, ay;      // amplitude (angle in ax for rotate)
  int cycles;
};
const Motion kMotions[] = {
    {"sway", "torso", "rotate", 3, 0, 1},          {"sway", "head", "rotate", -5, 0, 1},
    {"bounce", "hip", "translate", 0, 14, 2},      {"bounce", "head", "rotate", 4, 0, 1},
    {"laugh", "head", "rotate", 8, 0, 3},          {"laugh", "torso", "scale", 1.04f, 0.96f, 3},
    {"lipsync", "mouth", "scale", 1, 1.6f, 4},     {"look-left", "head", "rotate", 12, 0, 1},
    {"look-left", "eyes", "translate", -12, 0, 1}, {"look-right", "head", "rotate", -12, 0, 1},
    {"look-right", "eyes", "translate", 12, 0, 1}, {"look-down", "head", "rotate", 0, 0, 1},
    {"look-down", "eyes", "translate", 0, -12, 1}, {"look-down", "head", "translate", 0, -10, 1},
    {"wave", "arm_r", "rotate", 150, 0, 2},        {"stretch", "arm_l", "rotate", -160, 0, 1},
    {"stretch", "arm_r", "rotate", 160, 0, 1},     {"shake", "head", "rotate", 14, 0, 3},
    {"drink", "arm_r", "rotate", 130, 0, 1},       {"drink", "head", "rotate", 10, 0, 1},
    {"eat", "mouth", "scale", 1.3f, 1.8f, 3},      {"nod", "head", "translate", 0, -14, 3},
    {"dance-arms", "arm_l", "rotate", -140, 0, 2}, {"dance-arms", "arm_r", "rotate", 140, 0, 2},
    {"dance-sway", "hip", "translate", 30, 0, 2},  {"dance-sway", "torso", "rotate", 8, 0, 2},
    {"dance-jump", "root", "translate", 0, 40, 3}, {"dance-jump", "leg_l", "rotate", -15, 0, 3},
    {"dance-jump", "leg_r", "rotate", 15, 0, 3},   {"dance-twist", "torso", "rotate", 15, 0, 3},
    {"dance-twist", "hip", "scale", 1.06f, 0.94f, 3}, {"blink", nullptr, "blink", 0, 0, 1},
};

Json curve(Json key) {
  key["curve"] = 0.25;
  key["c2"] = 0;
  key["c3"] = 0.75;
  key["c4"] = 1;
  return key;
}

// Keys 0, +A, -A, +A ... back to rest at exactly `duration`, eased between keys.
Json timeline(const Motion& m, float duration) {
  Json keys = Json::array();
  int n = 2 * m.cycles;
  bool scale = std::string(m.type) == "scale";
  for (int i = 0; i <= n; ++i) {
    float t = std::round(duration * i / n * 10000) / 10000;
    if (i == n) t = duration;
    float sign = (i == 0 || i == n) ? 0 : (i % 2 ? 1.0f : -1.0f);
    if (scale) sign = (i == 0 || i == n) ? 0 : (i % 2 ? 1.0f : 0.0f);
    Json k = {{"time", t}};
    if (std::string(m.type) == "rotate") {
      k["angle"] = m.ax * sign;
    } else if (scale) {
      k["x"] = 1 + (m.ax - 1) * sign;
      k["y"] = 1 + (m.ay - 1) * sign;
    } else {
      k["x"] = m.ax * sign;
      k["y"] = m.ay * sign;
    }
    keys.push_back(i < n ? curve(k) : k);
  }
  return keys;
}

Json animation(const SkeletonAnimation& a) {
  Json bones = Json::object(), slots = Json::object();
  for (const std::string& name : a.motions)
    for (const Motion& m : kMotions) {
      if (name != m.name) continue;
      if (!m.bone) {  // eyes close briefly
        float t = std::round(a.duration * 0.55f * 100) / 100;
        slots["blink"]["attachment"] = Json::array({{{"time", t}, {"name", "blink"}}, {{"time", t + 0.12f}, {"name", nullptr}}});
        continue;
      }
      if (!bones[m.bone].contains(m.type)) bones[m.bone][m.type] = timeline(m, a.duration);
    }
  Json out = {{"bones", bones}};
  if (!slots.empty()) out["slots"] = slots;
  return out;
}

struct Region {
  std::string name, shape, colour;
  int w, h, x = 0, y = 0;
};

// Shelf packing into one page of width 1024; returns the page height (a power of two).
int pack(std::vector<Region>& regions) {
  int x = 2, y = 2, shelf = 0;
  for (auto& r : regions) {
    if (x + r.w + 2 > 1024) x = 2, y += shelf + 2, shelf = 0;
    r.x = x, r.y = y;
    x += r.w + 2;
    shelf = std::max(shelf, r.h);
  }
  int need = y + shelf + 2, h = 64;
  while (h < need) h *= 2;
  return h;
}

struct World {
  std::map<std::string, float> x, y;
};

float boneY(const Bone& b, const Look& look) { return std::string(b.name) == "head" ? look.headRise : b.y; }

World boneWorld(const Look& look) {
  World w;
  for (const Bone& b : kBones) {
    float px = b.parent ? w.x[b.parent] : 0, py = b.parent ? w.y[b.parent] : 0;
    w.x[b.name] = px + b.x * look.scale;
    w.y[b.name] = py + boneY(b, look) * look.scale;
  }
  return w;
}

}  // namespace

bool knownMotion(const std::string& motion) {
  for (const Motion& m : kMotions)
    if (motion == m.name) return true;
  return false;
}

bool readSkeletonTable(const std::string& path, SkeletonTable& table, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    auto c = splitTabs(line);
    std::string where = path + ":" + std::to_string(n) + ": ";
    if (c.size() == 10 && c[1] == "slot") {
      table.slots.push_back({c[0], c[2], c[3], std::stof(c[4]), std::stof(c[5]), std::stof(c[6]), std::stof(c[7]), c[8], c[9]});
    } else if (c.size() == 5 && c[1] == "animation") {
      SkeletonAnimation a{c[2], std::stof(c[3]), {}};
      std::stringstream ss(c[4]);
      for (std::string m; std::getline(ss, m, ',');) {
        if (!knownMotion(m)) {
          error = where + "unknown motion " + m;
          return false;
        }
        a.motions.push_back(m);
      }
      table.animations.push_back(a);
    } else {
      error = where + "malformed row";
      return false;
    }
  }
  return true;
}

bool writeSkeleton(const Entry& e, const SkeletonTable& table, const std::string& dir, std::string& error) {
  std::string figure = e.name.substr(0, e.name.rfind('.'));
  const Look& look = lookFor(e.shape);
  const float k = look.scale;
  const World world = boneWorld(look);
  std::string clothes = e.colour == "-" ? "e06090" : e.colour;

  // Slots in draw order: the body, with each figure slot right after the body part on its bone.
  struct SlotOut {
    std::string name, bone;
    float x, y, w, h;  // attachment centre and size in skeleton space
    Region region;     // its picture, `look.pixels` pixels per unit
    bool setup;
  };
  const float px = look.pixels;
  std::vector<SlotOut> slots;
  const char* roles[] = {look.skin, clothes.c_str(), look.hair, look.iris, look.shoes, look.lips};
  const bool boy = std::string(look.style) == "boy";
  for (const Part& p : kBody) {
    std::string shape = p.shape;
    // Boys wear short hair and no lashes.
    if (boy && (shape == "fig-fringe" || shape == "fig-hairback" || shape == "fig-head")) shape += ":1";
    float y = p.y + (onHead(p.bone) ? look.headRise - 260 : 0);
    slots.push_back({p.slot, p.bone, p.x * k, y * k, p.w * k, p.h * k,
                     {p.slot, shape, roles[p.colourRole], int(p.w * k * px), int(p.h * k * px)}, p.setup});
  }
  for (const SkeletonSlot& s : table.slots) {
    if (s.figure != figure) continue;
    auto after = std::find_if(slots.rbegin(), slots.rend(), [&](const SlotOut& o) { return o.bone == s.bone; });
    auto at = s.bone == "head" ? slots.end() : after.base();
    slots.insert(at, {s.name, s.bone, s.x * k, s.y * k, s.width * k, s.height * k,
                      {s.name, s.shape, s.colour, int(s.width * k * px), int(s.height * k * px)}, true});
  }

  std::vector<Region> regions;
  for (auto& s : slots) regions.push_back(s.region);
  int pageH = pack(regions);
  Canvas page(1024, pageH);
  for (size_t i = 0; i < regions.size(); ++i) {
    const Region& r = regions[i];
    Canvas part(r.w, r.h);
    Entry pe{r.name, "image", r.w, r.h, r.shape, r.colour, "-", 0};
    LabelPlace place;
    if (!paintImage(pe, part, &place)) {
      error = figure + ": slot " + r.name + " has unknown shape " + r.shape;
      return false;
    }
    for (int y = 0; y < r.h; ++y)
      for (int x = 0; x < r.w; ++x) page.set(r.x + x, r.y + y, part.at(x, y));
  }

  Json bones = Json::array();
  for (const Bone& b : kBones) {
    Json j = {{"name", b.name}};
    if (b.parent) j["parent"] = b.parent;
    if (b.x != 0) j["x"] = b.x * k;
    if (boneY(b, look) != 0) j["y"] = boneY(b, look) * k;
    bones.push_back(j);
  }
  Json jslots = Json::array(), attachments = Json::object();
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotOut& s = slots[i];
    Json js = {{"name", s.name}, {"bone", s.bone}, {"color", "ffffffff"}};
    if (s.setup) js["attachment"] = s.name;
    jslots.push_back(js);
    attachments[s.name][s.name] = {{"x", s.x - world.x.at(s.bone)}, {"y", s.y - world.y.at(s.bone)},
                                   {"width", int(s.w)}, {"height", int(s.h)}};
  }
  Json anims = Json::object();
  for (const SkeletonAnimation& a : table.animations) anims[a.name] = animation(a);
  Json doc = {{"skeleton", {{"hash", figure}, {"spine", "3.8.99"}, {"x", -160 * k}, {"y", 0}, {"width", 320 * k}, {"height", 700 * k}, {"images", "./"}}},
              {"bones", bones},
              {"slots", jslots},
              {"skins", Json::array({{{"name", "default"}, {"attachments", attachments}}})},
              {"animations", anims}};

  std::string atlas = "\n" + figure + ".png\nsize: 1024," + std::to_string(pageH) +
                      "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const Region& r : regions) {
    std::string wh = std::to_string(r.w) + ", " + std::to_string(r.h);
    atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) + "\n  size: " + wh +
             "\n  orig: " + wh + "\n  offset: 0, 0\n  index: -1\n";
  }
  std::string json = doc.dump(1, '\t') + "\n";
  auto png = page.encodePng();
  if (!writeFile(dir + "/" + figure + ".json", json.data(), json.size()) ||
      !writeFile(dir + "/" + figure + ".atlas", atlas.data(), atlas.size()) ||
      !writeFile(dir + "/" + figure + ".png", png.data(), png.size())) {
    error = figure + ": cannot write into " + dir;
    return false;
  }
  return true;
}

}  // namespace assetgen
