#pragma once
// Skeleton files written by the tests into a temporary asset folder, and small helpers to pose,
// play and draw them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/render/render_queue.h"
#include "engine/skeleton/skeleton_instance.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"
#include "render_fixture.h"

namespace eng::testing {

// Atlas text: a page header, and a square region of `size` pixels at (x, y).
inline std::string atlasPage(const std::string& file, int w, int h, const std::string& extra = "") {
  return "\n" + file + "\nsize: " + std::to_string(w) + "," + std::to_string(h) +
         "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" + extra;
}
inline std::string atlasRegion(const std::string& name, int x, int y, int size) {
  const std::string wh = std::to_string(size) + ", " + std::to_string(size);
  return name + "\n  rotate: false\n  xy: " + std::to_string(x) + ", " + std::to_string(y) + "\n  size: " + wh +
         "\n  orig: " + wh + "\n  offset: 0, 0\n  index: -1\n";
}

// One 64 x 64 page with a 16 x 16 region "box".
inline const std::string kBoxAtlas = atlasPage("figure.png", 64, 64) + atlasRegion("box", 0, 0, 16);

// A chain root -> b1 -> b2 -> b3 with one box on each of b1, b2, b3, and animations for the
// track tests: "Turn" (0.55 s), "Loop" (0.4 s), "Pose45" (b3 at 45 degrees, 1 s), "Pose90"
// (b3 at 90 degrees, 1 s) and "Tint" (keys the colour of s1 to half alpha, 0.5 s).
inline const char* kChainSkeleton = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [
    { "name": "root" },
    { "name": "b1", "parent": "root", "x": 10, "rotation": 90 },
    { "name": "b2", "parent": "b1", "x": 20, "rotation": -45, "scaleX": 2, "scaleY": 2 },
    { "name": "b3", "parent": "b2", "x": 5, "rotation": 30 }
  ],
  "slots": [
    { "name": "s1", "bone": "b1", "attachment": "box" },
    { "name": "s2", "bone": "b2", "attachment": "box" },
    { "name": "s3", "bone": "b3", "attachment": "box" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "s1": { "box": { "width": 16, "height": 16 } },
    "s2": { "box": { "width": 16, "height": 16 } },
    "s3": { "box": { "width": 16, "height": 16 } } } } ],
  "animations": {
    "Turn": { "bones": { "b1": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.55, "angle": 20 } ] } } },
    "Loop": { "bones": { "b2": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": 10 } ] } } },
    "Pose45": { "bones": { "b3": { "rotate": [ { "time": 0, "angle": 15 }, { "time": 1, "angle": 15 } ] } } },
    "Pose90": { "bones": { "b3": { "rotate": [ { "time": 0, "angle": 60 }, { "time": 1, "angle": 60 } ] } } },
    "Tint": { "slots": { "s1": { "color": [ { "time": 0, "color": "ffffff80" }, { "time": 0.5, "color": "ffffff80" } ] } } }
  }
})";

class SkeletonFixture : public RenderFixture {
 protected:
  void writeText(const std::string& name, const std::string& text) { writeBytes(name, text); }

  // name.json, name.atlas (the box atlas unless given) and the page image.
  void writeFigure(const std::string& name, const std::string& json, const std::string& atlas = kBoxAtlas) {
    writeText(name + ".json", json);
    writeText(name + ".atlas", atlas);
    writeImage("figure.png", 64, 64, {255, 255, 255, 255});
  }

  // Skeleton data from JSON text and atlas text, without files or textures.
  static std::shared_ptr<skel::SkeletonData> parse(const std::string& json, const std::string& atlasText = kBoxAtlas,
                                                   float scale = 1) {
    auto atlas = std::make_shared<skel::Atlas>();
    atlas->parse(atlasText, "test.atlas", {});
    return skel::parseSkeleton(json, "test.json", atlas, scale);
  }

  // A node of the figure in a running scene.
  SkeletonNode* runFigure(const std::string& name) {
    auto scene = Scene::create();
    SkeletonNode* node = scene->addChild(SkeletonNode::create(name + ".json", name + ".atlas"));
    Director::get().runWithScene(std::move(scene));
    return node;
  }

  // The vertex alphas of each drawn attachment (first vertex of each), in drawing order.
  static std::vector<int> drawnAlphas(SkeletonNode& node, size_t verticesPerAttachment = 4) {
    RenderQueue q;
    node.draw(q, Mat4::identity());
    std::vector<int> out;
    for (size_t i = 0; i < q.vertices().size(); i += verticesPerAttachment) out.push_back(q.vertices()[i].color.a);
    return out;
  }
};

}  // namespace eng::testing
