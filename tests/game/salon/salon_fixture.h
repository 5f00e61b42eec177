#pragma once
// A salon scene on the headless runtime, with the hints recorded through the factory's observer and
// helpers that play the hand spa the way the hints show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/games/salon/hand_spa_table.h"
#include "game/games/salon/saloon_view.h"
#include "game/games/salon/spa_level.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "tests/game/shell/shell_fixture.h"

namespace salontest {

using eng::Vec2;

inline Vec2 WorldOf(const eng::Node* n) { return n->parent()->convertToWorldSpace(n->position()); }

// Where each hand spa tool works, from the finger (design units), by step: soap, shower, towel,
// nail brush, bottle, cotton pad, clipper; then the polish and nail-art brushes.
constexpr Vec2 kHandProbe[] = {{0, 0},   {-105, 135}, {-170, 50}, {0, 0}, {-135, -160},
                               {0, 125}, {0, 0},      {-125, 0}};
// The same for the foot spa: sponge, shower, towel, cream, shower, towel, nail brush, clipper.
constexpr Vec2 kFootProbe[] = {{0, 0},     {0, 0},      {-170, 50}, {0, 0}, {-105, 135},
                               {-170, 50}, {0, 0},      {-135, -160}, {-125, 0}};
constexpr Vec2 kPolishProbe{-80, -120};
constexpr Vec2 kNailArtProbe{-115, -190};
constexpr int kNailArtColour = 6;

class SalonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_shell::resetGlobals();
    // Stored settings of this test only (unlocked colours are kept there).
    eng::Settings::get().open(dataDir.string());
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    eng::seedRandom(11);
    MUSIC = 1;
    WinSize = {1024, 768};
    LEVEL_NO = 5;
    Gen.setHintObserver([this](const HintReport& r) {
      if (r.kind == "clear") return;
      hint = r;
      ++hintCount;
    });
    eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
      if (!ok) missingAssets.push_back(name);
    });
  }
  void TearDown() override {
    Gen.setHintObserver({});
    eng::Files::setAssetObserver({});
    eng::Director::get().reset();
    testing_shell::resetGlobals();
  }

  void Enter(int subLevel) {
    RSCENENO = subLevel;
    eng::Director::get().runWithScene(SaloonView::createScene());
    rt.step();
    view = dynamic_cast<SaloonView*>(eng::Director::get().runningScene()->children().at(0).get());
    ASSERT_NE(view, nullptr);
    spa = dynamic_cast<salon::SpaLevel*>(view->level());
  }

  bool WaitUnlocked(double seconds = 6) {
    return rt.runUntil([this] { return !view->touchLock; }, seconds);
  }

  // The spa sub-level's nodes: limbs (hands or legs) 0..1, nails (or toes) 0..9, tools by table index.
  const salon::SpaNodes& N() const { return spa->nodes(); }
  eng::Sprite* Nail(int nail, uint8_t layer) const { return N().nailLayers.at(nail)[layer]; }
  eng::Sprite* Limb(int limb, uint8_t layer) const { return N().limbLayers.at(limb)[layer]; }
  eng::Sprite* Tool(int t) const { return N().tools.at(t); }

  // A layer-space offset as it shows on screen (the phone layout narrows the layer).
  Vec2 OnScreen(Vec2 offset) const { return view->convertToWorldSpace(offset) - view->convertToWorldSpace({0, 0}); }

  // Moves the finger `events` times around `finger`, one event per frame.
  void Rub(Vec2 finger, int events) {
    for (int i = 0; i < events; ++i) {
      rt.touchMove(finger + Vec2(i % 2 ? 2.0f : -2.0f, 0));
      rt.step();
    }
  }

  // One hold as the current move hint shows it: down on its start, the tool's working point (the
  // probe) onto its end, `events` moves there, up.
  void HoldAlongHint(Vec2 probeOffset, int events) {
    ASSERT_EQ(hint.kind, "move");
    ASSERT_EQ(hint.worldPoints.size(), 2u);
    Vec2 finger = hint.worldPoints[1] - OnScreen(probeOffset);
    rt.touchDown(hint.worldPoints[0]);
    rt.step();
    Rub(finger, events);
    rt.touchUp(finger);
    rt.step();
  }

  // Plays step k by following its hints, one hold per target, until its done flag is set.
  void PlayRubStep(int k, int eventsPerHold, int maxHolds) {
    for (int hold = 0; hold < maxHolds && !view->done[k]; ++hold) {
      ASSERT_TRUE(WaitUnlocked()) << "step " << k;
      HoldAlongHint(probes[k], eventsPerHold);
    }
    ASSERT_TRUE(view->done[k]) << "step " << k;
  }

  void OpenPopup() {
    ASSERT_TRUE(WaitUnlocked());
    ASSERT_EQ(hint.kind, "scale");
    rt.tap(hint.worldPoints.at(0));
    rt.step();
    ASSERT_TRUE(view->done[0]);
  }

  // From the start to the end of step `last` (1..8).
  void PlayUpTo(int last) {
    OpenPopup();
    for (int k = 1; k <= 3 && k <= last; ++k) PlayRubStep(k, 55, 4);
    if (last >= 4) PlayRubStep(4, 11, 12);
    if (last >= 5) PlayRubStep(5, 3, 2);
    if (last >= 6) PlayRubStep(6, 11, 12);
    if (last >= 7) PlayRubStep(7, 3, 2);
    if (last >= 8) ClipAll();
  }

  void ClipAll() {
    for (int nail = 1; nail <= salon::kNails; ++nail) {
      ASSERT_TRUE(WaitUnlocked()) << "nail " << nail;
      ASSERT_EQ(hint.kind, "scale");
      rt.tap(hint.worldPoints.at(0));
      rt.step();
    }
    ASSERT_TRUE(rt.runUntil([this] { return view->done[clippedFlag] && spa->nodes().colourList->isVisible(); }, 5));
    rt.advance(0.6);  // the list scrolls to its top
  }

  // Scrolls the colour list by dragging it until button `colour` is inside its view, then taps it.
  void TapColour(int colour) {
    const salon::SpaNodes& n = spa->nodes();
    TapInList(n.colourButtons.at(colour - 1), n.colourList);
    ASSERT_EQ(view->selectedCategory, colour);
  }

  // Drags the list until the button is well inside its view, then taps the button.
  void TapInList(eng::ui::Button* button, eng::ui::ScrollView* list) {
    eng::Rect box = list->worldBoundingBox();
    for (int tries = 0; tries < 6; ++tries) {
      Vec2 at = WorldOf(button);
      if (at.y > box.minY() + 30 && at.y < box.maxY() - 30) break;
      float dy = at.y < box.midY() ? 150.0f : -150.0f;
      Vec2 from{box.midX(), box.midY() - dy / 2};
      rt.drag(from, from + Vec2(0, dy), 0.3);
      rt.advance(1.0);
    }
    rt.tap(WorldOf(button));
    rt.step();
  }

  // Paints the chosen colour on every nail following the hints.
  void PaintAll() {
    Vec2 probe = view->selectedCategory == kNailArtColour ? kNailArtProbe : kPolishProbe;
    for (int hold = 0; hold < 12 && !view->done[paintFlag]; ++hold) {
      ASSERT_TRUE(WaitUnlocked());
      HoldAlongHint(probe, 11);
    }
    // The brush comes back and the painting finish runs 0.5 s after.
    ASSERT_TRUE(rt.runUntil([this] { return spa->nodes().colourList->isEnabled(); }, 3));
  }

  // The spa sub-level played: the probe offsets by step, the flags of the clipping and the painting.
  void PlayFeet() {
    probes = kFootProbe;
    clippedFlag = 9;
    paintFlag = 10;
  }

  test_support::TempFolder dataFolder{"salon"};
  std::filesystem::path dataDir = dataFolder.path();
  eng::HeadlessRuntime rt;
  SaloonView* view = nullptr;
  salon::SpaLevel* spa = nullptr;
  const Vec2* probes = kHandProbe;
  int clippedFlag = 8;
  int paintFlag = 9;
  HintReport hint;
  int hintCount = 0;
  std::vector<std::string> missingAssets;  // every asset the scene asked for and did not get
};

}  // namespace salontest
