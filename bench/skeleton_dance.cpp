// The dance stage: three skeletons of 40 bones and 60 slots (50 regions, 10 weighted meshes) play a
// dance with bezier curves on every bone, colour keys and a draw order change; one frame updates
// and draws all three. The skeleton is generated here into a temporary asset folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton_node.h"

using namespace eng;
using json = nlohmann::json;

namespace {

// Counts the root, so the named bones run from bone1 to bone39 and the loops over them start at 1.
constexpr int kBones = 40;
constexpr int kSlots = 60;
constexpr int kMeshes = 10;
constexpr int kMeshVertices = 12;

// Takes the key's values by copy and adds its time and curve. In Spine's 3.8 JSON the omitted c2
// and c4 default to 0 and 1, so the control points are (0.25, 0) and (0.75, 1).
json curvedKey(float time, json values) {
  values["time"] = time;
  values["curve"] = 0.25;
  values["c3"] = 0.75;
  return values;
}

json danceAnimation() {
  json bones = json::object();
  for (int b = 1; b < kBones; ++b) {
    const std::string name = "bone" + std::to_string(b);
    json rotate = json::array(), translate = json::array();
    // Swings between two angles every half second: bone8 gets 10 + 8 % 7 = 11, so -11, 11, -11,
    // 11, -11. First and last keys agree, as in the other timelines, so the two-second loop closes
    // without a jump.
    for (int k = 0; k <= 4; ++k) rotate.push_back(curvedKey(k * 0.5f, {{"angle", (k % 2 ? 1 : -1) * (10 + b % 7)}}));
    for (int k = 0; k <= 2; ++k) translate.push_back(curvedKey(k * 1.0f, {{"x", k == 1 ? 4 : 0}, {"y", k == 1 ? 6 : 0}}));
    bones[name] = {{"rotate", rotate}, {"translate", translate}};
    // The last key leaves out x and y, which Spine reads as 1, the scale of the first key.
    if (b % 4 == 0) bones[name]["scale"] = json::array({curvedKey(0, {{"x", 1}, {"y", 1}}), curvedKey(1, {{"x", 1.1}, {"y", 0.9}}), {{"time", 2}}});
  }
  json slots = json::object();
  for (int s = 0; s < kSlots; s += 6)
    slots["slot" + std::to_string(s)]["color"] = json::array(
        {curvedKey(0, {{"color", "ffffffff"}}), curvedKey(1, {{"color", "ff8080c0"}}), {{"time", 2}, {"color", "ffffffff"}}});
  // Moves slot3 five places later, from index 3 to 8, at 0.5 s; the key at 1.5 s has no offsets,
  // which restores the setup order.
  json order = json::array({{{"time", 0.5}, {"offsets", json::array({{{"slot", "slot3"}, {"offset", 5}}})}}, {{"time", 1.5}}});
  return {{"bones", bones}, {"slots", slots}, {"drawOrder", order}};
}

// Builds a 4 by 3 grid of vertices, each weighted 0.6 to the slot's own bone and 0.4 to the next.
// Bones are given by index, and since the root is 0, index n is bone n.
json meshAttachment(int slot) {
  json uvs = json::array(), vertices = json::array(), triangles = json::array();
  const int boneA = 1 + slot % (kBones - 1), boneB = 1 + (slot + 1) % (kBones - 1);
  for (int v = 0; v < kMeshVertices; ++v) {
    const float x = float(v % 4) * 10, y = float(v / 4) * 10;
    uvs.push_back(x / 30);
    uvs.push_back(y / 20);
    // Per vertex: the bone count, then index, x, y and weight for each bone. That makes 108
    // numbers against 24 uvs, and Spine tells a weighted mesh by that difference in length.
    vertices.insert(vertices.end(), {2, boneA, x, y, 0.6, boneB, x - 5, y, 0.4});
  }
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col) {
      // i is the cell's first corner; the cell in row 1, column 2 has i = 6 and gives triangles 6,
      // 7, 11 and 6, 11, 10.
      const int i = row * 4 + col;
      triangles.insert(triangles.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
    }
  return {{"type", "mesh"}, {"path", "part" + std::to_string(slot)}, {"uvs", uvs}, {"triangles", triangles},
          {"vertices", vertices}, {"hull", 10}};
}

std::string danceSkeleton() {
  json bones = json::array({{{"name", "root"}}});
  // Bones form a binary tree: bone5 hangs from bone2. bone1 needs the special case because 1 / 2
  // would name a bone0 that doesn't exist. As b / 2 is less than b, parents are listed before
  // their children, as Spine requires.
  for (int b = 1; b < kBones; ++b)
    bones.push_back({{"name", "bone" + std::to_string(b)},
                     {"parent", b == 1 ? "root" : "bone" + std::to_string(b / 2)},
                     {"x", 20},
                     {"rotation", (b * 37) % 90 - 45},
                     {"length", 20}});
  json slots = json::array(), attachments = json::object();
  for (int s = 0; s < kSlots; ++s) {
    const std::string name = "slot" + std::to_string(s);
    // The slots wrap round the 39 named bones, so slot39 shares bone1 with slot0.
    slots.push_back({{"name", name}, {"bone", "bone" + std::to_string(1 + s % (kBones - 1))}, {"attachment", "part"},
                     {"blend", s % 10 == 9 ? "additive" : "normal"}});
    // The attachment is called "part" in each slot; its path picks the slot's own atlas region.
    attachments[name]["part"] = s < kMeshes ? meshAttachment(s)
                                            : json{{"path", "part" + std::to_string(s)}, {"x", 8}, {"width", 32},
                                                   {"height", 32}, {"rotation", s * 3}};
  }
  const json doc = {{"skeleton", {{"spine", "3.8.99"}, {"width", 400}, {"height", 600}}},
                    {"bones", bones},
                    {"slots", slots},
                    {"skins", json::array({{{"name", "default"}, {"attachments", attachments}}})},
                    {"animations", {{"Dance", danceAnimation()}}}};
  return doc.dump();
}

std::string danceAtlas() {
  std::string atlas = "\ndancer.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (int s = 0; s < kSlots; ++s) {
    // Regions of 32 pixels on a 34 pixel pitch leave a 2 pixel gap. slot59 lands at 476, 102 and
    // ends at x = 508, inside the 512 page.
    const int x = (s % 15) * 34, y = (s / 15) * 34;
    atlas += "part" + std::to_string(s) + "\n  rotate: " + (s % 5 == 0 ? "true" : "false") + "\n  xy: " +
             std::to_string(x) + ", " + std::to_string(y) + "\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n  index: -1\n";
  }
  return atlas;
}

class DanceStage {
 public:
  DanceStage() {
    dir_ = std::filesystem::temp_directory_path() / ("playday_bench_dance_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The root is set and the files are written before the skeletons are created from bare file
    // names. Each temporary stream closes at the end of its statement, so its file is complete by
    // then.
    Files::setAssetRoot(dir_.string());
    std::ofstream(dir_ / "dancer.json") << danceSkeleton();
    std::ofstream(dir_ / "dancer.atlas") << danceAtlas();
    Image page;
    page.width = page.height = 512;
    page.rgba.assign(size_t(512) * 512 * 4, 200);
    writePng(page, (dir_ / "dancer.png").string());
    auto scene = Scene::create();
    for (int i = 0; i < 3; ++i) {
      SkeletonNode* n = scene->addChild(SkeletonNode::create("dancer.json", "dancer.atlas"));
      n->setPosition(200.0f + 300.0f * float(i), 100);
      n->setAnimation(1, "Dance", true);
      dancers_[i] = n;
    }
    // The scene now belongs to the Director; dancers_ keeps plain pointers that are valid until it
    // is reset.
    Director::get().runWithScene(std::move(scene));
  }
  ~DanceStage() {
    // Drops the scene while runtime_ still exists, as members are destroyed after this body.
    Director::get().reset();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(dir_, ec);
  }
  // Updates and visits the dancers directly, without stepping the Director. Clearing first means
  // the queue ends up holding one frame of all three, which is what the counters at the end
  // report.
  void frame(RenderQueue& queue) {
    queue.clear();
    for (SkeletonNode* n : dancers_) {
      n->update(1.0f / 60.0f);
      n->visit(queue, Mat4::identity());
    }
  }

 private:
  // Declared first, so it is built before the other members and destroyed after them.
  HeadlessRuntime runtime_;
  std::filesystem::path dir_;
  SkeletonNode* dancers_[3] = {};
};

}  // namespace

static void BM_DanceStageThreeSkeletonsUpdateAndDraw(benchmark::State& state) {
  DanceStage stage;
  RenderQueue queue;
  // Sixty untimed frames play one second of the two-second dance.
  for (int i = 0; i < 60; ++i) stage.frame(queue);  // steady state
  for (auto _ : state) {
    stage.frame(queue);
    benchmark::DoNotOptimize(queue.vertices().data());
  }
  state.counters["vertices"] = benchmark::Counter(double(queue.vertices().size()));
  state.counters["batches"] = benchmark::Counter(double(queue.commands().size()));
}
BENCHMARK(BM_DanceStageThreeSkeletonsUpdateAndDraw)->Unit(benchmark::kMillisecond);
