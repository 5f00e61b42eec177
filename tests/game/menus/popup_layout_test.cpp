// The more-games pop-up as a parent sees it, in both orientations, with the desktop host's ads:
// each button shows (nearly) all of its drawn shape inside the screen, whatever art the pack holds
// (read from the images' own alpha), and the host's rectangle ad covers neither the question nor
// a button.
#include "game/menus/ad_popup.h"
#include "host/simulated_ads.h"
#include "menu_fixture.h"
#include "seen_pixels.h"

namespace menutest {
namespace {

// The share of the image's seen pixels that land on the screen.
float ShareOnScreen(const eng::Sprite& s, eng::Size screen) {
  size_t seen = 0, inside = 0;
  ForEachSeenPixel(s, [&](eng::Vec2 p) {
    ++seen;
    inside += p.x >= 0 && p.x <= screen.width && p.y >= 0 && p.y <= screen.height;
  });
  return seen ? static_cast<float>(inside) / seen : 0.0f;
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
