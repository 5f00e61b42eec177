// The more-games pop-up as a parent sees it, in both orientations, with the desktop host's ads:
// each button shows (nearly) all of its drawn shape inside the screen, whatever art the pack holds
// (read from the images' own alpha), and the host's rectangle ad covers neither the question nor
// a button.
#include <algorithm>
#include <limits>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/menus/ad_popup.h"
#include "host/simulated_ads.h"
#include "menu_fixture.h"

namespace menutest {
namespace {

constexpr uint8_t kSeenAlpha = 26;  // a tenth of full cover: fainter pixels do not count as shape

// Calls `f` with the world position of every pixel of the sprite's image that a player sees.
template <class F>
void ForEachSeenPixel(const eng::Sprite& s, F&& f) {
  const eng::Texture* t = s.texture();
  ASSERT_NE(t, nullptr) << s.imageFile();
  const std::vector<uint8_t>& rgba = t->pixels();
  ASSERT_EQ(rgba.size(), static_cast<size_t>(t->width()) * t->height() * 4) << s.imageFile();
  const eng::Mat4 toWorld = s.nodeToWorldTransform();
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      if (rgba[(static_cast<size_t>(y) * t->width() + x) * 4 + 3] >= kSeenAlpha)
        f(toWorld.transformPoint({x + 0.5f, t->height() - y - 0.5f}));
}

// The share of the image's seen pixels that land on the screen.
float ShareOnScreen(const eng::Sprite& s, eng::Size screen) {
  size_t seen = 0, inside = 0;
  ForEachSeenPixel(s, [&](eng::Vec2 p) {
    ++seen;
    inside += p.x >= 0 && p.x <= screen.width && p.y >= 0 && p.y <= screen.height;
  });
  return seen ? static_cast<float>(inside) / seen : 0.0f;
}

// The world box around the image's seen pixels.
eng::Rect SeenBox(const eng::Sprite& s) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  ForEachSeenPixel(s, [&](eng::Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  });
  return x1 < x0 ? eng::Rect{} : eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

class PopupLayout : public MenuTest {
 protected:
  void TearDown() override {
    hostcall::install(nullptr);
    MenuTest::TearDown();
  }
};

TEST_F(PopupLayout, ButtonsShowTheirShapeOnScreenAndTheAdLeavesQuestionAndButtonsFree) {
  const eng::Size screens[] = {{1024, 768}, {768, 1024}};
  const char* kButtons[] = {"AdPopupYes.png", "AdPopupNo.png", "AdPopupMoreGames.png"};
  for (const eng::Size screen : screens) {
    SCOPED_TRACE(screen.width > screen.height ? "landscape" : "portrait");
    eng::Director::get().reset();
    eng::Director::get().view().setFrameSize(screen);
    eng::Director::get().view().setDesignResolutionSize(screen.width, screen.height);
    WinSize = screen;
    host::SimulatedAds ads(host::EntryPoints{}, false);
    hostcall::install(&ads);
    ads.advance(10);  // every ad has loaded
    run(Ad_Popup::createScene());
    ASSERT_EQ(current(), "Ad_Popup");
    ASSERT_TRUE(ads.rectangleBannerShown());
    const eng::Rect ad = ads.rectangleBannerRect();
    EXPECT_GE(ad.minX(), 0);
    EXPECT_LE(ad.maxX(), screen.width);

    for (const char* image : kButtons) {
      SCOPED_TRACE(image);
      const auto* button = dynamic_cast<eng::Sprite*>(find(image));
      ASSERT_NE(button, nullptr);
      EXPECT_GE(ShareOnScreen(*button, screen), 0.8f);
      EXPECT_FALSE(ad.intersectsRect(SeenBox(*button)));
    }
    const auto* question = dynamic_cast<eng::Sprite*>(find("AdPopupText.png"));
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(ad.intersectsRect(SeenBox(*question)));
    hostcall::install(nullptr);
  }
}

// The check itself: a round button centred on the right edge shows only half of its shape,
// which the rule refuses.
TEST_F(PopupLayout, ARoundButtonCentredOnTheEdgeShowsOnlyHalfItsShape) {
  auto scene = eng::Scene::create();
  eng::Sprite* round = scene->addChild(eng::Sprite::create("UI_Level.png"));
  round->setPosition(1024, 384);
  run(std::move(scene));
  EXPECT_NEAR(ShareOnScreen(*round, {1024, 768}), 0.5f, 0.05f);
}

}  // namespace
}  // namespace menutest
