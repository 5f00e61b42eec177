#pragma once
// The benchmark scene: 500 sprites (or as many as asked, at a scale of their own) over four images
// (64 x 64), in a 1024 x 768 design.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace bench {

constexpr int kSprites = 500;
constexpr int kImages = 4;

// Writes the images into a temporary asset folder and runs a scene of kSprites sprites; sprites of
// one image are drawn together (as a game's layers mostly are).
inline std::string makeSpriteScene(int sprites = kSprites, float scale = 1.0f) {
  using namespace eng;
  const auto dir = std::filesystem::temp_directory_path() / ("playday_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Files::setAssetRoot(dir.string());
  for (int t = 0; t < kImages; ++t) {
    Image img;
    img.width = img.height = 64;
    for (int i = 0; i < 64 * 64; ++i)
      img.rgba.insert(img.rgba.end(), {uint8_t(60 * t), uint8_t(255 - 60 * t), uint8_t(i % 64 * 4), uint8_t(i % 3 ? 255 : 128)});
    writePng(img, (dir / ("img" + std::to_string(t) + ".png")).string());
  }
  Director& d = Director::get();
  d.reset();
  d.view().setFrameSize({1024, 768});
  d.view().setDesignResolutionSize(1024, 768);
  auto scene = Scene::create();
  for (int i = 0; i < sprites; ++i) {
    const int t = i * kImages / sprites;
    Sprite* s = scene->addChild(Sprite::create("img" + std::to_string(t) + ".png"), t);
    s->setPosition(float((i * 97) % 1000 + 12), float((i * 61) % 740 + 14));
    s->setRotation(float(i % 7) * 5);
    s->setScale(scale * (0.75f + float(i % 5) * 0.1f));
  }
  d.runWithScene(std::move(scene));
  d.step(1.0 / 60);
  return dir.string();
}

}  // namespace bench
