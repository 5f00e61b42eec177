// The media demo scene: a few sprites (one tilted in 3-D), a label, progress bars, a motion
// streak, a particle burst. In a window by default; `--screenshot out.png [--seconds S]` renders it headless.
//   playday_demo [--assets DIR] [--window WxH] [--fullscreen] [--portrait] [--screenshot PNG]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/window.h"
#include "engine/render/label.h"
#include "engine/render/motion_streak.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

using namespace eng;

namespace {

// Positions are in design coordinates. The order of the table matters, because buildDemoScene
// later finds two of these sprites by their index among the scene's children.
struct Placed {
  const char* file;
  Vec2 at;
  float scale;
};
constexpr Placed kSprites[] = {
    {"TQD_200621_MSTitle.png", {512, 670}, 0.55f},
    {"TQD_200621_MSPlayBtn.png", {512, 380}, 0.9f},
    {"TQD_200621_MSSoundOn.png", {90, 680}, 0.8f},
    {"CloseNormal.png", {960, 700}, 1.5f},
};

// Builds the whole scene and hands ownership to the caller. addChild takes each node over and
// gives back a raw pointer, which is used for further set-up. Only the background and the scroll
// list follow `design`; the other positions are fixed numbers.
std::unique_ptr<Scene> buildDemoScene(Size design) {
  auto scene = Scene::create();
  Sprite* bg = scene->addChild(Sprite::create("TQD_200621_LoadingBG.png"), -10);
  bg->setPosition(design.width / 2, design.height / 2);
  // Stretches the image to fill the design area, each axis on its own, so proportions may change.
  // The check avoids dividing by the zero width of an empty image.
  if (bg->contentSize().width > 0)
    bg->setScale(design.width / bg->contentSize().width, design.height / bg->contentSize().height);

  for (const Placed& p : kSprites) {
    Sprite* s = scene->addChild(Sprite::create(p.file));
    s->setPosition(p.at);
    s->setScale(p.scale);
  }
  // The play button tilts back and forth in 3-D and pulses.
  Node* play = scene->sortedChildren().at(2);
  // Index 2 is the play button: the background at z -10 comes first, then the kSprites entries in
  // table order. The first swing goes from 0 to 25, the later ones cover 50 in the same second.
  play->runAction(act::repeatForever(act::seq(act::rotateYTo(1.0, 25), act::rotateYTo(1.0, -25))));

  auto label = Label::createWithTTF("PlayDay media demo", "fonts/arial.ttf", 40);
  label->setTextColor({255, 240, 80, 255});
  label->setPosition(512, 520);
  scene->addChild(std::move(label));

  // A loading bar growing from the left, and a radial wipe.
  Sprite* back = scene->addChild(Sprite::create("TQD_200621_LoadingPrgrsB.png"));
  back->setPosition(512, 200);
  auto bar = ProgressTimer::create("TQD_200621_LoadingPrgrsIn.png");
  bar->setType(ProgressTimer::Type::Bar);
  // An x of 0 pins the left edge, and the change rate {1, 0} lets only the width vary, so the bar
  // keeps its full height.
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPosition(512, 200);
  ProgressTimer* barPtr = scene->addChild(std::move(bar));
  // One cycle lasts 3.5 seconds with the pause. In a default 1.5-second screenshot the bar is
  // about half full.
  barPtr->runAction(act::repeatForever(act::seq(act::progressFromTo(3.0, 0, 100), act::delay(0.5))));

  auto radial = ProgressTimer::create("TQD_200621_MSSoundOn.png");
  radial->setType(ProgressTimer::Type::Radial);
  radial->setPosition(200, 380);
  radial->setScale(1.5f);
  ProgressTimer* radialPtr = scene->addChild(std::move(radial));
  radialPtr->runAction(act::repeatForever(act::progressFromTo(2.0, 0, 100)));

  // A streak that circles.
  MotionStreak* streak = scene->addChild(MotionStreak::create(0.6f, 3, 14, {120, 220, 255}, ""));
  streak->setPosition(820, 380);
  streak->schedule(
      [streak](float) {
        // Time advances by a fixed 1/60 per call and ignores the delta passed in. At 60 calls a
        // second, t * 3 completes a circle in about 2.1 seconds. Being static, the value carries
        // on if the scene is built again.
        static float t = 0;
        t += 1.0f / 60;
        streak->setPosition(820 + 90 * std::cos(t * 3), 380 + 90 * std::sin(t * 3));
      },
      "circle");
  // Touches and the back key are logged; a touch moves the close button.
  auto touch = std::make_unique<TouchListener>();
  touch->onTouchBegan = [root = scene.get()](Touch* t) {
    logInfo("touch began at %.0f,%.0f", t->location.x, t->location.y);
    // Index 4 is the last kSprites entry. Bursts (z 5) and the list (z 6) sort after it, so adding
    // them does not shift it.
    if (Node* close = root->sortedChildren().at(4)) close->setPosition(t->location);
    return true;
  };
  touch->onTouchEnded = [](Touch* t) { logInfo("touch ended at %.0f,%.0f", t->location.x, t->location.y); };
  Director::get().eventDispatcher().addTouchListener(std::move(touch), scene.get());
  auto keys = std::make_unique<KeyListener>();
  keys->onKeyReleased = [](int code) {
    logInfo("key released %d (frame %.0fx%.0f)", code, Director::get().view().frameSize().width,
            Director::get().view().frameSize().height);
  };
  Director::get().eventDispatcher().addKeyListener(std::move(keys), scene.get());

  // A particle burst at the centre every three seconds, from 0.5 s on.
  Scene* root = scene.get();
  // A raw pointer is captured because `scene` gives up ownership on return, while the Scene object
  // itself stays at the same address.
  auto burst = [root](float) {
    auto p = ParticleSystem::create("PC_Particle1.plist");
    p->setPosition(512, 300);
    // Each burst is a new node, so without this the finished ones would pile up in the scene.
    p->setAutoRemoveOnFinish(true);
    root->addChild(std::move(p), 5);
  };
  scene->schedule(burst, "burst", 3.0, kRepeatForever, 0.5);

  // A scroll list of buttons at the right edge: a tap pulses a button, a drag scrolls the list.
  static constexpr const char* kListButtons[] = {"UI_Home.png", "UI_Level.png", "UI_MoreGames.png",
                                                 "UI_Next.png", "UI_Done.png"};
  constexpr float kRowHeight = 110, kListWidth = 150;
  auto list = ui::ScrollView::create();
  list->setPosition(design.width - kListWidth - 10, 20);
  list->setViewSize({kListWidth, 300});
  // Ten rows, each image used twice: 10 * 110 = 1100 high behind a 300 high view, so there is
  // something to scroll.
  list->setInnerContainerSize({kListWidth, 2 * std::size(kListButtons) * kRowHeight});
  // Rows are placed by y going up, so row 0 is at 1100 - 55 = 1045 and row 9 at 1045 - 990 = 55.
  const float top = list->innerContainerSize().height - kRowHeight / 2;
  for (size_t i = 0; i < 2 * std::size(kListButtons); ++i) {
    auto b = ui::Button::create(kListButtons[i % std::size(kListButtons)]);
    b->setPosition(kListWidth / 2, top - i * kRowHeight);
    b->setScale(0.8f);
    b->addTouchEventListener([](ui::Button* btn, ui::TouchEventType type) {
      if (type != ui::TouchEventType::Ended) return;
      logInfo("list button %s tapped", btn->imageFile().c_str());
      // Ends at 0.8, the scale set above; change both together or the button keeps a new size
      // after a tap.
      btn->runAction(act::seq(act::scaleTo(0.1, 0.95f), act::scaleTo(0.1, 0.8f)));
    });
    list->innerContainer()->addChild(std::move(b));
  }
  // Four seconds outlasts the default screenshot time, so the list is caught on its way.
  list->scrollToBottom(4.0f, true);  // shows it moving in the screenshot, too
  scene->addChild(std::move(list), 6);
  return scene;
}

// Logs the background and foreground hooks the window drives.
struct DemoApp : Application {
  // Nothing to set up here, as main builds and runs the scene itself.
  bool onLaunch() override { return true; }
  void onEnterBackground() override { logInfo("background"); }
  void onEnterForeground() override { logInfo("foreground"); }
};

// The first match wins. The loop stops one short of the end, so a flag given last, with no value
// after it, yields the fallback.
std::string argAfter(const std::vector<std::string>& args, const char* name, std::string fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before buildDemoScene, which loads images and a font by relative name.
  Files::setAssetRoot(argAfter(args, "--assets", PLAYDAY_ASSET_DIR));
  platform::WindowOptions options;
  std::string error;
  if (!platform::parseWindowOptions(args, options, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  Director& d = Director::get();
  const Size design = options.designSize();
  d.view().setDesignResolutionSize(design.width, design.height);

  const std::string shot = argAfter(args, "--screenshot", "");
  if (!shot.empty()) {
    // Without an explicit size the frame equals the design size, so one design unit is one pixel.
    d.view().setFrameSize(options.width > 0 ? Size(float(options.width), float(options.height)) : design);
    d.runWithScene(buildDemoScene(design));
    const double seconds = std::atof(argAfter(args, "--seconds", "1.5").c_str());
    // Fixed steps make the picture independent of machine speed: 1.5 seconds gives 90 steps. Text
    // that is not a number reads as 0 and runs no steps.
    for (int i = 0; i < int(seconds * 60); ++i) d.step(1.0 / 60);
    return platform::saveScreenshot(shot) ? 0 : 1;
  }
  DemoApp app;
  auto window = platform::Window::open(options);
  if (!window) return 1;
  d.runWithScene(buildDemoScene(design));
  platform::runWindowLoop(*window);
  // Runs before `window` and `app` go out of scope, so what the director lets go of is released
  // while both still exist.
  d.reset();
  return 0;
}
