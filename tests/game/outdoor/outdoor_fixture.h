#pragma once
// An outdoor scene on the headless runtime, with the hints it shows and every asset it could not
// load recorded, and stored settings in a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/platform/headless_audio.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/games/outdoor/activity_view.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/toolkit/generator.h"

namespace outdoortest {

using eng::Vec2;

class OutdoorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    eng::AudioEngine::setBackend(std::make_unique<eng::HeadlessAudioBackend>());
    eng::seedRandom(5);
    MUSIC = 1;
    WinSize = {1024, 768};
    eng::Director::get().view().setDesignResolutionSize(1024, 768);
    LEVEL_NO = 3;
    eng::Settings::get().open(settingsDir.string());
    std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
    LockManage = false;
    Gen.setHintObserver([this](const HintReport& r) {
      if (r.kind != "clear") hints.push_back(r);
    });
    eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
      if (!ok) missingAssets.push_back(name);
    });
  }
  void TearDown() override {
    Gen.setHintObserver({});
    eng::Files::setAssetObserver({});
    lumaDexRewardListener = nullptr;
  }

  ActivityView* runningView() {
    eng::Scene* s = eng::Director::get().runningScene();
    return s && !s->children().empty() ? dynamic_cast<ActivityView*>(s->children().front().get()) : nullptr;
  }

  void Enter(int stage) {
    RSCENENO = stage;
    eng::Director::get().runWithScene(ActivityView::createScene());
    if (!runningView() || runningView() == view) rt.step();  // a scene was running: it switches next frame
    view = runningView();
    ASSERT_NE(view, nullptr);
  }
  // Enters stage n and finds it as the stage class T.
  template <class T>
  void EnterStage(int n, T*& stage) {
    Enter(n);
    ASSERT_FALSE(HasFatalFailure());
    stage = dynamic_cast<T*>(view->stage());
    ASSERT_NE(stage, nullptr);
  }

  // Waits for the next hint (at most `timeout` s) and returns it.
  HintReport nextHint(double timeout = 6) {
    const size_t before = hints.size();
    EXPECT_TRUE(rt.runUntil([&] { return hints.size() > before; }, timeout))
        << "no hint came; n " << view->n << " lock " << view->touchLock;
    return hints.empty() ? HintReport{} : hints.back();
  }

  // Down on `from`, then the finger moves frame by frame so that the probe (at finger + offset)
  // passes through each point in turn, then up.
  void dragProbeThrough(Vec2 from, std::vector<Vec2> probePoints, Vec2 probeOffset, int framesPerLeg = 20) {
    rt.touchDown(from);
    Vec2 finger = from;
    for (Vec2 target : probePoints) {
      const Vec2 to = target - probeOffset;
      for (int f = 1; f <= framesPerLeg; ++f) {
        rt.step();
        rt.touchMove(finger + (to - finger) * (static_cast<float>(f) / framesPerLeg));
      }
      finger = to;
    }
    rt.step();
    rt.touchUp(finger);
  }

  // Drags `list` a row at a time until `button` is well inside it, then taps the button.
  void tapInList(eng::ui::ScrollView* list, eng::ui::Button* button) {
    for (int tries = 0; tries < 20; ++tries) {
      const eng::Rect view = list->viewRectInWorld();
      const Vec2 at = button->convertToWorldSpace(Vec2{button->contentSize().width / 2, button->contentSize().height / 2});
      if (at.y > view.minY() + 50 && at.y < view.maxY() - 50) {
        rt.tap(at);
        return;
      }
      const Vec2 from{view.midX(), view.midY()};
      const Vec2 by{0, at.y > view.maxY() - 50 ? -100.0f : 100.0f};
      rt.touchDown(from);
      for (int f = 1; f <= 10; ++f) {
        rt.step();
        rt.touchMove(from + by * (f / 10.0f));
      }
      rt.step();
      rt.touchUp(from + by);
      rt.advance(1.0);
    }
    ADD_FAILURE() << "the button never came into its list's view";
  }

  // Down on `from`, the probe (finger + offset) carried onto `onto` in 20 frames, then small rubbing
  // moves there until `enough()` holds or `moves` have been made; lifted unless `lift` is false.
  // Returns the number of rubbing moves made.
  template <class Enough>
  int rubOnto(Vec2 from, Vec2 onto, Vec2 probeOffset, Enough enough, int moves = 200, bool lift = true) {
    rt.touchDown(from);
    const Vec2 to = onto - probeOffset;
    for (int f = 1; f <= 20; ++f) {
      rt.step();
      rt.touchMove(from + (to - from) * (f / 20.0f));
    }
    int made = 0;
    while (made < moves && !enough()) {
      rt.step();
      rt.touchMove(to + Vec2{made % 2 ? 6.0f : -6.0f, 0});
      ++made;
    }
    rt.step();
    if (lift) rt.touchUp(to);
    return made;
  }

  static void expectPoint(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.5) << what;
    EXPECT_NEAR(got.y, want.y, 0.5) << what;
  }

  eng::HeadlessRuntime rt;
  ActivityView* view = nullptr;
  std::vector<HintReport> hints;
  std::vector<std::string> missingAssets;
  test_support::TempFolder tmp{"outdoor"};
  std::filesystem::path settingsDir = tmp / "settings";
};

}  // namespace outdoortest
