/*
 * Checks how the texture cache answers repeated loads, unreadable files and purges. Each test
 * writes its files through the fixture, loads them by name from the one shared cache, then looks
 * at the returned texture, the cache's contents or the log. Sprites serve as the holders that keep
 * an image in the cache through a purge.
 */
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

class TextureCacheTest : public eng::testing::RenderFixture {};

TEST_F(TextureCacheTest, LoadsAPngOnceAndKeepsItByName) {
  writeImage("img/red.png", 3, 2, {255, 0, 0, 255});
  Texture* t = TextureCache::get().load("img/red.png");
  ASSERT_TRUE(t->valid());
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  // Four bytes per pixel: 3 x 2 x 4 = 24.
  ASSERT_EQ(t->pixels().size(), 3u * 2 * 4);
  EXPECT_EQ(t->pixels()[0], 255);
  EXPECT_EQ(t->pixels()[1], 0);
  EXPECT_EQ(t->pixels()[3], 255);
  EXPECT_EQ(TextureCache::get().load("img/red.png"), t);
  EXPECT_EQ(TextureCache::get().size(), 1u);
}

TEST_F(TextureCacheTest, ABadImageIsOneLogLineAndAnEmptyTextureEveryTime) {
  struct Case {
    const char* name;
    const char* bytes;  // null: no file at all
  };
  // The empty string is not null, so empty.png is written with no bytes, while missing.png is
  // never created.
  constexpr Case kCases[] = {{"missing.png", nullptr}, {"broken.png", "not an image at all"}, {"empty.png", ""}};
  std::vector<std::pair<std::string, bool>> reports;
  Files::setAssetObserver([&](const std::string& n, bool ok) { reports.emplace_back(n, ok); });
  for (const Case& c : kCases) {
    if (c.bytes) writeBytes(c.name, c.bytes);
    for (int i = 0; i < 3; ++i) {
      Texture* t = TextureCache::get().load(c.name);
      ASSERT_NE(t, nullptr);
      EXPECT_FALSE(t->valid()) << c.name;
      EXPECT_EQ(t->width(), 0);
    }
    EXPECT_EQ(logLinesMentioning(c.name), 1) << c.name;
    auto sprite = Sprite::create(c.name);
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    RenderQueue q;
    sprite->visit(q, Mat4::identity());
    EXPECT_TRUE(q.commands().empty()) << "an empty texture draws nothing";
  }
  // The observer refers to the local vector, so it is removed before that goes away.
  Files::setAssetObserver(nullptr);
  // Three loads and one sprite per name, each reported as failed.
  ASSERT_EQ(reports.size(), 12u);
  for (const auto& [name, ok] : reports) EXPECT_FALSE(ok) << name;
}

TEST_F(TextureCacheTest, PurgeDropsOnlyWhatNothingShows) {
  writeImage("shown.png", 4, 4, {0, 255, 0, 255});
  writeImage("unused.png", 4, 4, {0, 0, 255, 255});
  auto sprite = Sprite::create("shown.png");
  TextureCache::get().load("unused.png");
  ASSERT_EQ(TextureCache::get().size(), 2u);
  Director::get().purgeCachedData();
  EXPECT_TRUE(TextureCache::get().isCached("shown.png"));
  EXPECT_FALSE(TextureCache::get().isCached("unused.png"));
  // Reading through the sprite shows its texture outlived the purge.
  EXPECT_EQ(sprite->texture()->width(), 4);
  // Once the sprite shows something else the old image can go.
  sprite->setTexture("unused.png");
  // The purge above dropped unused.png, so setTexture brought it back, and the sprite now holds it
  // instead of shown.png.
  TextureCache::get().purge();
  EXPECT_FALSE(TextureCache::get().isCached("shown.png"));
  EXPECT_TRUE(TextureCache::get().isCached("unused.png"));
}
