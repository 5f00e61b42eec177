// The hair styling played on the headless runtime: each tool over the hair along the hint, the done
// button that brings the tool row back, the next button to the outdoor activity, and the rules of
// the cut and the dryer.
#include "game/games/salon/hair_styling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/motion_streak.h"
#include "tests/game/salon/salon_fixture.h"

namespace salontest {
namespace {

using namespace salon::hair;

// The tool row's places (design units) and the hint's path over the hair.
constexpr Vec2 kButtonAt[kToolCount + 1] = {{}, {100, 120}, {290, 120}, {480, 120}, {670, 120}, {860, 120}};
constexpr Vec2 kHintFrom{420, 510}, kHintTo{609, 512};

class HairStylingTest : public SalonFixture {
 protected:
  void SetUp() override {
    SalonFixture::SetUp();
    Enter(4);
    hair = dynamic_cast<HairLevel*>(view->level());
    ASSERT_NE(hair, nullptr);
    ASSERT_TRUE(WaitUnlocked());
    ASSERT_TRUE(rt.runUntil([&] { return H().buttons[5]->position() == kButtonAt[5]; }, 2));
  }
  const HairNodes& H() const { return hair->nodes(); }
  eng::Sprite* Strand(int n) const { return H().strands.at(n - 1); }

  void Choose(int tool) {
    ASSERT_TRUE(WaitUnlocked());
    rt.tap(kButtonAt[tool]);
    rt.step();
    ASSERT_EQ(view->stepCounter, tool);
    ASSERT_TRUE(WaitUnlocked());
    ASSERT_TRUE(rt.runUntil([&] { return view->doneButton->opacity() == 255 && view->doneButton->scale() == 1; }, 1));
  }
  // A stroke along the hint's path, `moves` moves, the finger still down at the end.
  void StrokeAlongHint(int moves) {
    ASSERT_EQ(hint.kind, "move");
    ASSERT_EQ(hint.worldPoints.size(), 2u);
    rt.touchDown(hint.worldPoints[0]);
    rt.step();
    for (int i = 1; i <= moves; ++i) {
      rt.touchMove(hint.worldPoints[0] + (hint.worldPoints[1] - hint.worldPoints[0]) * (float(i) / moves));
      rt.step();
    }
  }
  void Release() {
    rt.touchUp(hint.worldPoints[1]);
    rt.step();
  }
  void PressDone() {
    rt.tap(WorldOf(view->doneButton));
    rt.step();
    ASSERT_EQ(view->stepCounter, kNoTool);
    ASSERT_TRUE(rt.runUntil([&] { return H().buttons[kToolCount]->position() == kButtonAt[kToolCount]; }, 1));
  }
  // Sprites of the cut pieces: straight-strand images on the scene that are no strand.
  int CutPieces() const {
    int n = 0;
    for (const auto& c : view->children())
      n += c->imageFile() == "TQD_200621_V54Hair1.png" &&
           std::find(H().strands.begin(), H().strands.end(), c.get()) == H().strands.end();
    return n;
  }
  // Every strand but n hidden, so that only n is cut.
  void Isolate(int n) {
    for (int i = 1; i <= kStrands; ++i) Strand(i)->setVisible(i == n);
  }
  // The point on strand n's line `share` of its full length from its root.
  Vec2 AlongStrand(int n, float share) const {
    eng::Sprite* s = Strand(n);
    const float r = s->rotation() / 57.29578f;
    return s->position() + Vec2(-std::sin(r), -std::cos(r)) * (kFullLength * share);
  }

  HairLevel* hair = nullptr;
};

TEST_F(HairStylingTest, EveryToolDoneAndNextToTheOutdoors) {
  EXPECT_EQ(view->table->localZOrder(), 3);
  EXPECT_EQ(view->probe->scale(), 0.01f);
  EXPECT_EQ(view->girl->scale(), 0.75f);
  EXPECT_EQ(view->girl->localZOrder(), 2);
  EXPECT_EQ(hintCount, 0) << "no hint before a tool is chosen";

  // The comb: the strands under the finger turn to it.
  Choose(kComb);
  for (int i = 1; i <= kToolCount; ++i) EXPECT_EQ(H().buttons[i]->position(), kButtonAt[i] - Vec2(0, 200)) << i;
  ASSERT_EQ(hint.kind, "move");
  EXPECT_EQ(hint.worldPoints[0], view->convertToWorldSpace(kHintFrom));
  EXPECT_EQ(hint.worldPoints[1], view->convertToWorldSpace(kHintTo));
  StrokeAlongHint(30);
  EXPECT_EQ(H().buttons[kComb]->opacity(), 254);
  EXPECT_EQ(view->doneButton->opacity(), 254);
  EXPECT_TRUE(view->loopSound.playing());
  int turned = 0;
  for (int n = 1; n <= kStrands; ++n) turned += Strand(n)->rotation() != kRestLayout[n - 1].rotation;
  EXPECT_GT(turned, 10);
  Release();
  EXPECT_EQ(H().buttons[kComb]->opacity(), 255);
  EXPECT_EQ(view->doneButton->opacity(), 255);
  EXPECT_FALSE(view->loopSound.playing());
  rt.step();
  EXPECT_FALSE(view->touchLock) << "the next stroke may start on the next frame";
  PressDone();
  for (int i = 1; i <= kToolCount; ++i) EXPECT_EQ(H().buttons[i]->position(), kButtonAt[i]) << i;
  // The next button shows 2 s after a done press (and is shown again after every later one).
  rt.advance(1.6);
  EXPECT_EQ(view->nextButton->position(), kParkPosition);
  rt.advance(0.2);
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));

  // The straightener and the curler change the strands' look.
  Choose(kStraightener);
  StrokeAlongHint(30);
  int straight = 0;
  for (eng::Sprite* s : H().strands) straight += s->imageFile() == "TQD_200621_V54Hair1.png";
  EXPECT_GT(straight, 5);
  Release();
  PressDone();
  Choose(kCurler);
  StrokeAlongHint(30);
  int curled = 0;
  for (eng::Sprite* s : H().strands) curled += s->imageFile() == "TQD_200621_V54Hair2.png";
  EXPECT_GT(curled, kStrands - straight);
  Release();
  PressDone();

  // The dryer blows the strands away from the finger and flutters them.
  Choose(kDryer);
  StrokeAlongHint(10);
  EXPECT_TRUE(view->isScheduled("EyeBlinkAni"));
  EXPECT_EQ(H().blower->position(), kHintTo);
  Release();
  EXPECT_EQ(H().blower->position(), kParkPosition);
  PressDone();

  // The scissors cut and drop the pieces.
  Choose(kScissors);
  StrokeAlongHint(30);
  int cut = 0;
  for (eng::Sprite* s : H().strands) cut += s->scaleY() < 1.0f;
  EXPECT_GT(cut, 0);
  EXPECT_GT(CutPieces(), 0);
  EXPECT_GT(H().trail->pointCount(), 1u);
  Release();
  PressDone();

  // The next button leads to the outdoor activity.
  rt.advance(2.1);
  ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_TRUE(missingAssets.empty()) << ::testing::PrintToString(missingAssets);
  rt.touchDown({960, 700});
  EXPECT_TRUE(view->leaving);
  EXPECT_EQ(RSCENENO, 1);
  EXPECT_EQ(LEVEL_NO, 3);
  rt.touchUp({960, 700});
  rt.step();
  EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
  ASSERT_TRUE(rt.runUntil([] { return eng::Director::get().runningScene()->layerClassName() == "ActivityView"; }, 8));
}

TEST_F(HairStylingTest, RestLayout) {
  struct Row {
    int strand;
    Vec2 root;
    float rotation;
  };
  const Row telling[] = {{1, {516, 408}, -2},   {2, {526, 408}, -5},     {3, {537, 412}, -10},
                         {5, {559, 432}, -17},  {11, {582, 523}, -27},   {12, {502, 407}, 4},
                         {75, {444, 468}, -353}, {76, {444, 556}, -353}, {225, {524, 562}, -45}};
  for (const Row& r : telling) {
    EXPECT_EQ(Strand(r.strand)->position(), r.root) << r.strand;
    EXPECT_EQ(Strand(r.strand)->rotation(), r.rotation) << r.strand;
  }
  for (int n = 1; n <= kStrands; ++n) {
    eng::Sprite* s = Strand(n);
    EXPECT_EQ(s->localZOrder(), n <= 75 ? 1 : 3) << n;
    EXPECT_EQ(s->isFlippedX(), n % 2 == 0) << n;
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.95f)) << n;
    EXPECT_TRUE(s->position().x >= 442 && s->position().x <= 582 && s->position().y >= 407 && s->position().y <= 614)
        << n;
    EXPECT_TRUE(s->rotation() >= -358 && s->rotation() <= 7) << n;
  }
}

TEST_F(HairStylingTest, ACutNeverLengthensAStrandNorGoesBelowTheShortest) {
  Choose(kScissors);
  const int n = 100;
  Isolate(n);
  struct Cut {
    float at;        // share of the full length from the root
    float expected;  // the strand's length afterwards
  };
  // Each cut from the state the previous one left.
  const Cut cuts[] = {{0.6f, 0.6f}, {0.8f, 0.6f}, {0.3f, 0.3f}, {0.1f, kShortest}, {0.05f, kShortest}};
  for (const Cut& c : cuts) {
    const Vec2 at = view->convertToWorldSpace(AlongStrand(n, c.at));
    const float before = Strand(n)->scaleY();
    rt.touchDown(at);
    rt.step();
    EXPECT_NEAR(Strand(n)->scaleY(), c.expected, 1e-3) << c.at;
    EXPECT_LE(Strand(n)->scaleY(), before) << c.at;
    rt.touchUp(at);
    rt.step();
    rt.step();
  }
}

TEST_F(HairStylingTest, ReleasingTheDryerStopsTheFlutterAtOnce) {
  Choose(kDryer);
  StrokeAlongHint(3);
  rt.advance(0.2);
  EXPECT_TRUE(view->isScheduled("EyeBlinkAni"));
  Release();
  EXPECT_FALSE(view->isScheduled("EyeBlinkAni"));
  std::vector<float> sides;
  for (eng::Sprite* s : H().strands) sides.push_back(s->scaleX());
  rt.advance(0.3);
  for (int i = 0; i < kStrands; ++i) EXPECT_EQ(H().strands[i]->scaleX(), sides[i]) << i + 1;
}

TEST_F(HairStylingTest, WithAToolChosenATouchStrokesInsteadOfChoosingAnother) {
  Choose(kComb);
  rt.touchDown(kButtonAt[kDryer]);
  rt.step();
  EXPECT_EQ(view->stepCounter, kComb);
  EXPECT_EQ(H().buttons[kComb]->opacity(), 254);
  rt.touchUp(kButtonAt[kDryer]);
  rt.step();
  // After done the row is back and another tool can be chosen.
  PressDone();
  Choose(kDryer);
}

}  // namespace
}  // namespace salontest
