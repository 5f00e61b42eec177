#pragma once
// A doctor scene on the headless runtime, with the hints it shows recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/platform/headless_audio.h"
#include "game/games/doctor/medical_view.h"
#include "game/shell/globals.h"
#include "game/shell/shell_fixture.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_expect.h"

namespace doctortest {

using namespace eng;

// Eye care: the water the brush scrubs, the scar, the eye.
constexpr Vec2 kWaterSpot{610, 203};
constexpr Vec2 kScarSpot{741, 513};
constexpr Vec2 kEye{640, 315};
// The ear's maze: the ball's start, and a path along its corridor that the finger follows (the
// ball rides 15 above the finger).
constexpr Vec2 kBallStart{210, 384};
constexpr Vec2 kCorridor[] = {{210, 384}, {400, 384}, {530, 395}, {600, 305}, {660, 225}};

inline Sprite* childWithImage(Node* parent, const std::string& file) {
  for (const auto& c : parent->children())
    if (c->imageFile() == file) return dynamic_cast<Sprite*>(c.get());
  return nullptr;
}

// The treatment RSCENENO names is opened by open(); DoctorTest opens treatment 1.
class DoctorFixture : public testing_shell::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    audio = audio_;
    seedRandom(7);
    WinSize = {1024, 768};
    Director::get().view().setDesignResolutionSize(1024, 768);
    Gen.setHintObserver([this](const HintReport& r) {
      if (r.kind != "clear") hints.push_back(r);
    });
  }
  void open(int treatment) {
    LEVEL_NO = 4;
    RSCENENO = treatment;
    Director::get().runWithScene(MedicalView::createScene());
    view = dynamic_cast<MedicalView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    Gen.setHintObserver(nullptr);
    ShellTest::TearDown();
  }

  // Waits for the next hint (at most `timeout` s) and returns it.
  HintReport nextHint(double timeout = 6) {
    const size_t before = hints.size();
    EXPECT_TRUE(rt.runUntil([&] { return hints.size() > before; }, timeout))
        << "no hint came; done " << int(view->done[1]) << int(view->done[2]) << int(view->done[3])
        << int(view->done[4]) << int(view->done[5]) << " n " << view->n << " lock " << view->touchLock;
    return hints.empty() ? HintReport{} : hints.back();
  }
  // Drags from `from` to the touch point that puts the probe (at touch + offset) on `target`.
  void dropProbeOn(Vec2 from, Vec2 target, Vec2 probeOffset) { rt.drag(from, target - probeOffset, 0.5); }

  // Drags from `from` towards the touch point that puts the probe on `target`, a move a frame over
  // 0.5 s, and lifts as soon as step `done` is done; returns the time of that move (-1: never).
  double dragUntilDone(Vec2 from, Vec2 target, Vec2 probeOffset, int done) {
    const Vec2 to = target - probeOffset;
    double hit = -1;
    Vec2 at = from;
    rt.touchDown(from);
    for (int f = 1; f <= 30 && hit < 0; ++f) {
      rt.step();
      at = from + (to - from) * (f / 30.0f);
      rt.touchMove(at);
      if (view->done[done]) hit = rt.time();
    }
    rt.touchUp(at);
    return hit;
  }

  void expectMoveHint(const HintReport& h, Vec2 from, Vec2 to) { hinttest::ExpectMoveHint(h, from, to); }

  float slotAlpha(const std::string& name) { return view->girl->findSlot(name)->color().a; }
  // Holds the touch down at `at` for one frame, then moves it along `path` a frame per point.
  void stroke(Vec2 at, std::initializer_list<Vec2> path, bool lift = true) {
    rt.touchDown(at);
    Vec2 last = at;
    for (Vec2 p : path) {
      rt.step();
      rt.touchMove(p);
      last = p;
    }
    if (lift) rt.touchUp(last);
  }

  // Down on the brush's slot, onto the water, then `hits` moves on it in all (lifting at the end
  // when asked).
  void brush(Vec2 slot, int hits, bool lift) {
    rt.touchDown(slot);
    for (int i = 0; i < hits; ++i) {
      rt.step();
      rt.touchMove(kWaterSpot + Vec2{i % 2 ? 3.0f : -3.0f, 0});
    }
    if (lift) rt.touchUp(kWaterSpot);
  }

  // Eye care: plays step k from its hint, with the drags' own probe offsets: the towel carries its probe
  // at (190, 100) from the finger, the dropper at (0, 100), the spray at (-110, 75).
  void playEyeStep(int k) { performEyeStep(k, nextHint(13)); }
  // Does what step k's hint `h` shows.
  void performEyeStep(int k, HintReport h) {
    ASSERT_FALSE(h.worldPoints.empty()) << "step " << k;
    const Vec2 from = h.worldPoints[0];
    switch (k) {
      case 0: rt.tap(from); break;
      case 1: brush(from, 100, true); break;
      case 2: dragUntilDone(from, kScarSpot, {0, 0}, 2); break;
      case 3: dragUntilDone(from, {489, 358}, {190, 100}, 3); break;
      case 5: rt.tap(from); break;
      case 6: dragUntilDone(from, kEye, {0, 100}, 6); break;
      case 7: dragUntilDone(from, {642, 226}, {-110, 75}, 7); break;
      case 4:
      case 8:
        // One tap per mud spot or germ, each hinted on the tool again.
        for (int tap = 0; !view->done[k] && tap < 6; ++tap) {
          ASSERT_EQ(h.kind, "scale");
          const size_t before = hints.size();
          rt.tap(h.worldPoints[0]);
          ASSERT_TRUE(rt.runUntil([&] { return hints.size() > before || view->done[k]; }, 4));
          h = hints.back();
        }
        break;
    }
    EXPECT_EQ(view->done[k], 1) << "step " << k;
  }
  // Germs and bath: rubs each germ 20 times in one stroke from the slot.
  void rubGerms(Vec2 slot, int rubsEach = 20, bool lift = true) {
    rt.touchDown(slot);
    for (Vec2 germ : {Vec2{442, 344}, Vec2{587, 406}, Vec2{510, 193}, Vec2{533, 100}})
      for (int i = 0; i < rubsEach; ++i) {
        rt.step();
        rt.touchMove(germ + Vec2{i % 2 ? 2.0f : -2.0f, 0});
      }
    if (lift) rt.touchUp({533, 100});
  }
  // The finger along `path` in steps of at most 5 units, a step a frame (the touch stays down),
  // until `stop` holds.
  void walk(const std::vector<Vec2>& path, const std::function<bool()>& stop = nullptr) {
    Vec2 at = path.front();
    for (Vec2 p : path) {
      const float d = (p - at).length();
      const int n = std::max(1, int(std::ceil(d / 5)));
      const Vec2 from = at;
      for (int i = 1; i <= n; ++i) {
        rt.step();
        at = from + (p - from) * (float(i) / float(n));
        rt.touchMove(at);
        if (stop && stop()) return;
      }
    }
  }
  // Germs and bath: plays step k from its hint with literal probe offsets: the tub carries its
  // probe at (0, 75) from the finger, the tweezers at (-125, -100).
  void playBathStep(int k) { performBathStep(k, nextHint(6)); }
  void performBathStep(int k, HintReport h) {
    ASSERT_FALSE(h.worldPoints.empty()) << "step " << k;
    const Vec2 from = h.worldPoints[0];
    switch (k) {
      case 1: rubGerms(from); break;
      case 2: dragUntilDone(from, {525, 350}, {0, 75}, 2); break;
      case 3:
        for (Vec2 animal : {Vec2{476, 389}, Vec2{553, 231}}) {
          ASSERT_EQ(h.kind, "double-move");
          rt.touchDown(h.worldPoints[0]);
          walk({h.worldPoints[0], animal - Vec2{-125, -100}, Vec2{880, 225} - Vec2{-125, -100}});
          rt.touchUp(Vec2{880, 225} - Vec2{-125, -100});
          if (view->done[3]) break;
          h = nextHint();
        }
        break;
      case 4: rt.tap(from); break;
      case 5:
        rt.touchDown(from);
        walk({std::begin(kCorridor), std::end(kCorridor)});
        rt.touchUp(kCorridor[std::size(kCorridor) - 1]);
        break;
    }
    EXPECT_EQ(view->done[k], 1) << "step " << k;
  }

  HeadlessRuntime& rt = runtime_;
  HeadlessAudioBackend* audio = nullptr;
  MedicalView* view = nullptr;
  std::vector<HintReport> hints;
};

}  // namespace doctortest
