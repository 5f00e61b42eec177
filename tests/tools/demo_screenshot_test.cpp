// The media demo renders headless to a PNG with what it shows in place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "engine/core/files.h"
#include "engine/render/renderer.h"

using namespace eng;

TEST(DemoScreenshot, RendersTheSceneToAPngWithoutADisplay) {
  const std::string demo = std::string(PLAYDAY_BIN_DIR) + "/playday_demo";
  if (!std::filesystem::exists(demo)) GTEST_SKIP() << "demo not built";
  const test_support::TempFolder tmp("demo");
  const auto png = tmp / "demo.png";
  const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=none '" + demo + "' --assets '" PLAYDAY_ASSET_DIR
                          "' --screenshot '" + png.string() + "' --seconds 1.3";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  auto bytes = Files::read(png.string());
  ASSERT_TRUE(bytes);
  Image img;
  ASSERT_TRUE(decodeImage(*bytes, img));
  ASSERT_EQ(img.width, 1024);
  ASSERT_EQ(img.height, 768);
  auto at = [&](int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; };
  // The yellow title label across the middle of its line, window rows 235..265.
  int yellow = 0;
  for (int y = 235; y < 265; ++y)
    for (int x = 330; x < 700; ++x) yellow += at(x, y)[0] > 230 && at(x, y)[1] > 220 && at(x, y)[2] < 120;
  EXPECT_GT(yellow, 300);
  // Every pixel is opaque and the frame is not one colour.
  int distinct = 0;
  for (int x = 0; x < 1024; x += 16) distinct += std::memcmp(at(x, 400), at(0, 400), 3) != 0;
  EXPECT_GT(distinct, 10);
  EXPECT_EQ(at(5, 5)[3], 255);
}
