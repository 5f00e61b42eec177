// Images decoded on demand: the size from the file's header at once, the pixels when first
// needed, and a file broken past its header reported then.
#include <fstream>

#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eng;

namespace {

// Runs each test with decoding on demand switched on. The cache is shared, so the switch is turned
// off again before the base teardown.
class OnDemandTest : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    TextureCache::get().setDecodeOnDemand(true);
  }
  void TearDown() override {
    TextureCache::get().setDecodeOnDemand(false);
    // A test's observer may refer to its local vector, already gone here.
    Files::setAssetObserver(nullptr);
    RenderFixture::TearDown();
  }
};

TEST_F(OnDemandTest, SizeAtOnceAndTheSamePixelsWhenDrawn) {
  writeImage("img/blue.png", 5, 3, {0, 0, 255, 255});
  Texture* t = TextureCache::get().load("img/blue.png");
  ASSERT_TRUE(t->valid());
  EXPECT_EQ(t->size(), Size(5, 3));
  // Asking for the pixels is what needs the decoding; 5 x 3 x 4 = 60 bytes.
  ASSERT_EQ(t->pixels().size(), 5u * 3 * 4);
  EXPECT_EQ(t->pixels()[2], 255);
  EXPECT_EQ(t->pixels()[3], 255);
  EXPECT_EQ(t->pixels()[0], 0);
  EXPECT_EQ(TextureCache::get().load("img/blue.png"), t);
}

TEST_F(OnDemandTest, FileBrokenPastItsHeaderIsReportedWhenFirstDrawn) {
  writeImage("whole.png", 8, 8, {10, 20, 30, 255});
  std::string bytes;
  {
    std::ifstream in(Files::fullPath("whole.png"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 40u);
  // A PNG's signature and header chunk take 33 bytes, so 40 keep the size readable and cut the
  // file in the next chunk. The check above makes sure something is really cut off.
  writeBytes("cut.png", bytes.substr(0, 40));
  std::vector<std::pair<std::string, bool>> reports;
  Files::setAssetObserver([&](const std::string& n, bool ok) { reports.emplace_back(n, ok); });
  Texture* t = TextureCache::get().load("cut.png");
  EXPECT_EQ(t->size(), Size(8, 8)) << "the header is whole";
  // This first request for pixels runs into the cut, so the texture is invalid only from here on.
  EXPECT_TRUE(t->pixels().empty());
  EXPECT_FALSE(t->valid());
  EXPECT_EQ(logLinesMentioning("cut.png"), 1);
  EXPECT_TRUE(t->pixels().empty());
  EXPECT_EQ(logLinesMentioning("cut.png"), 1) << "logged once";
  // The load reports success from the header, the first pixel request reports failure, and the
  // second request adds nothing.
  EXPECT_EQ(reports, (std::vector<std::pair<std::string, bool>>{{"cut.png", true}, {"cut.png", false}}));
}

}  // namespace
