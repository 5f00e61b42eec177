#pragma once
// A temporary asset folder with small images written for the test, and an off-screen renderer.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/log.h"
#include "engine/platform/screenshot.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng::testing {

// No two neighbouring texels alike, so that a texel taken from the wrong place (a band copied to
// the wrong rows, a tile's texel from its neighbour) shows. With `margin`, a clear frame of that
// many pixels around it, which the cache trims away before uploading.
inline Image patterned(int w, int h, int margin = 0) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      const bool clear = x < margin || y < margin || x >= w - margin || y >= h - margin;
      p[0] = uint8_t(x * 7 + y);
      p[1] = uint8_t(y * 5 + (x >> 3) * 40);
      p[2] = uint8_t(x ^ (y >> 1));
      p[3] = clear ? 0 : 255;
      if (clear) p[0] = p[1] = p[2] = 0;
    }
  return img;
}

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = Files::assetRoot();
    Files::setAssetRoot(dir_.string());
    TextureCache::get().clear();
    Renderer::setBackend(platform::createSoftwareRenderer(1024, 768));
    previousSink_ = setLogSink([this](LogLevel, const std::string& line) { logs_.push_back(line); });
  }
  void TearDown() override {
    setLogSink(previousSink_);
    TextureCache::get().clear();
    Renderer::resetBackend();
    Files::setAssetRoot(previousRoot_);
  }

  // A w x h image of one colour, written as a PNG under `name`.
  void writeImage(const std::string& name, int w, int h, Color4B c) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    writeImage(name, img);
  }
  void writeImage(const std::string& name, const Image& img) {
    const auto path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(writePng(img, path.string())) << name;
  }
  void writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The current frame as a headless screenshot (written as `name` under the folder), decoded.
  Image screenshot(const std::string& name = "shot.png") {
    Image img;
    const std::string path = (dir_ / name).string();
    EXPECT_TRUE(platform::saveScreenshot(path));
    if (auto bytes = Files::read(path)) {
      EXPECT_TRUE(decodeImage(*bytes, img));
    }
    return img;
  }
  // A screenshot's pixel, counted from its top-left corner.
  static Color4B pixelAt(const Image& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
  }

  int logLinesMentioning(const std::string& word) const {
    int n = 0;
    for (const auto& l : logs_) n += l.find(word) != std::string::npos;
    return n;
  }

  HeadlessRuntime runtime_;
  test_support::TempFolder folder_{"render"};
  std::filesystem::path dir_ = folder_.path();
  std::vector<std::string> logs_;

 private:
  std::string previousRoot_;
  LogSink previousSink_;
};

}  // namespace eng::testing
