// Sub-level 4 of the salon: hair styling. The girl's hair is 225 strands; a tool chosen from the
// row at the bottom works on them while the finger drags over the hair: the comb and the dryer turn
// strands towards or away from the finger, the straightener and the curler change their look, the
// scissors shorten them and drop the cut pieces. The done button ends a round.
#include "game/games/salon/hair_styling.h"

#include <cmath>
#include <span>

#include "engine/core/action.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/motion_streak.h"
#include "engine/render/sprite.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_rows.h"
#include "game/toolkit/perfect_touch_test.h"

namespace salon::hair {

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRowDrop = 200;      // the tool row moves down this far while a tool is chosen
constexpr double kFlutterSeconds = 0.05;
constexpr const char* kFlutterKey = "EyeBlinkAni";
constexpr int kStroking = 254;       // the chosen tool's button while a stroke is on
constexpr eng::Vec2 kDryerCentre{512, 505};

enum class Effect : uint8_t { Comb, Dry, Restyle, Cut };
struct ToolSpec {
  Effect effect;
  const char* sound;
  const char* look;  // the strand's image after the straightener or the curler
};
constexpr ToolSpec kToolTable[kToolCount + 1] = {
    {},
    {Effect::Comb, "TQD_200621_V54CombSnd.mp3", nullptr},
    {Effect::Dry, "TQD_200621_V54DryerSnd.mp3", nullptr},
    {Effect::Restyle, "TQD_200621_V54StreightSnd.mp3", "TQD_200621_V54Hair1.png"},
    {Effect::Restyle, "TQD_200621_V54CurlSnd.mp3", "TQD_200621_V54Hair2.png"},
    {Effect::Cut, "TQD_200621_V54ScissorSnd.mp3", nullptr},
};

// The angle from a strand's root to the touch, clockwise from straight up, in degrees.
float AngleTo(eng::Vec2 root, eng::Vec2 touch) { return std::atan2(touch.x - root.x, touch.y - root.y) * kDegrees; }

class HairStyling : public HairLevel {
 public:
  explicit HairStyling(SaloonView& view) : HairLevel(view) {}

  const HairNodes& nodes() const override { return n_; }
  float StartDelay() const override { return 1.75f; }

  void Build() override {
    view_.table->setLocalZOrder(3);
    view_.probe->setScale(0.01f);
    view_.stepCounter = kNoTool;
    view_.BuildGirl(0.75f, {512, -450}, 2, false, false);
    for (int n = 1; n <= kStrands; ++n) {
      eng::Sprite* s =
          Gen.GetSprite(&view_, 1.0f, "TQD_200621_V54Hair2.png", {0, 0}, n <= kBackStrands ? 1 : 3);
      s->setAnchorPoint({0.5f, 0.95f});
      s->setFlippedX(n % 2 == 0);
      s->setRotation(-90);
      n_.strands[n - 1] = s;
    }
    resetMakeup();
    for (int i = 1; i <= kToolCount; ++i) {
      n_.buttons[i] = Gen.GetSprite(&view_, 1.0f, FormatName("TQD_200621_V54Tool%i.png", i), kParkPosition, 3);
      Gen.ObjEntryEffect(n_.buttons[i], {100.0f + 190 * (i - 1), 120}, 4, 0.5f, 0.25f * i, true);
    }
    n_.trail = view_.addChild(eng::MotionStreak::create(0.3f, 5, 10, {255, 255, 255}, "CloseSelected.png"), 5);
    auto blower = eng::ParticleSystem::create("TQD_200621_V54Blower.plist");
    blower->setPosition(kParkPosition);
    n_.blower = view_.addChild(std::move(blower), 5);
  }

  void resetMakeup() override {
    for (int i = 0; i < kStrands; ++i) {
      n_.strands[i]->setPosition(kRestLayout[i].root);
      n_.strands[i]->setRotation(kRestLayout[i].rotation);
    }
  }

  void TouchBegan(eng::Vec2 p) override {
    if (view_.touchLock) return;
    if (view_.stepCounter > kNoTool) {
      StartStroke(p);
      return;
    }
    for (int i = 1; i <= kToolCount; ++i)
      if (n_.buttons[i]->opacity() == 255 && n_.buttons[i]->boundingBox().containsPoint(p)) {
        ChooseTool(i);
        return;
      }
  }

  void TouchMoved(eng::Vec2 p) override {
    if (!Stroking()) return;
    view_.probe->setPosition(p);
    view_.loopSound.start(kToolTable[view_.stepCounter].sound);
    Work(p, false);
  }

  void MoveBack() override {
    if (!Stroking()) return;
    view_.ScheduleAllTouchSet(0);
    view_.doneButton->setOpacity(255);
    n_.buttons[view_.stepCounter]->setOpacity(255);
    view_.loopSound.stop();
    n_.blower->setPosition(kParkPosition);
    if (view_.isScheduled(kFlutterKey)) view_.unschedule(kFlutterKey);
  }

  void DoneAction() override {
    for (int i = 1; i <= kToolCount; ++i)
      n_.buttons[i]->runAction(eng::act::backOut(eng::act::moveBy(0.25, {0, kRowDrop})));
    view_.stepCounter = kNoTool;
    view_.ScheduleAllTouchSet(0.25f);
    Gen.ClearInstruction(&view_);
    view_.ShowNextButtonAfter(2.0f);
  }

  void ShowHint() override {
    static constexpr hint::Row<HairStyling> kHints[] = {
        {0, [](const HairStyling& h) { return h.view_.stepCounter > kNoTool; }, hint::Kind::Move,
         hint::Fixed<HairStyling>(420, 510), hint::Fixed<HairStyling>(609, 512), {}, nullptr, 1.0f},
    };
    hint::ShowFirst(&view_, *this, std::span<const hint::Row<HairStyling>>(kHints), [](int) { return false; });
  }

 private:
  bool Stroking() const {
    return view_.stepCounter > kNoTool && n_.buttons[view_.stepCounter]->opacity() == kStroking;
  }

  void ChooseTool(int tool) {
    PlayEffect("Tap Button.mp3");
    view_.touchLock = true;
    view_.stepCounter = tool;
    scenekit::RunPressBounce(n_.buttons[tool]);
    for (int i = 1; i <= kToolCount; ++i)
      n_.buttons[i]->runAction(eng::act::backIn(eng::act::moveBy(0.25, {0, -kRowDrop})));
    eng::Sprite* done = view_.doneButton;
    done->runAction(eng::act::seq(eng::act::delay(0.25), eng::act::backOut(eng::act::scaleTo(0.25, 1)),
                                  eng::act::fadeTo(0, 255)));
    view_.ScheduleAllTouchSet(0.5f);
  }

  void StartStroke(eng::Vec2 p) {
    view_.doneButton->setOpacity(kStroking);
    n_.buttons[view_.stepCounter]->setOpacity(kStroking);
    view_.touchLock = true;
    Gen.ClearInstruction(&view_);
    view_.probe->setPosition(p);
    view_.loopSound.start(kToolTable[view_.stepCounter].sound);
    if (kToolTable[view_.stepCounter].effect == Effect::Cut) {
      // A new stroke starts its own trail, not a line from where the last one ended.
      n_.trail->setPosition(p);
      n_.trail->reset();
    }
    Work(p, true);
  }

  // Whether the touch lies on the strand (in the strand's own space).
  bool OnStrand(eng::Sprite* strand, eng::Touch& touch) const {
    return PerfectTouchTest::TouchTestJustBounds(strand, &touch, 0, 0);
  }

  void Work(eng::Vec2 p, bool begin) {
    eng::Touch touch;
    touch.location = view_.convertToWorldSpace(p);
    const ToolSpec& tool = kToolTable[view_.stepCounter];
    switch (tool.effect) {
      case Effect::Comb:
        for (int n = 1; n <= kStrands; ++n) {
          eng::Sprite* s = n_.strands[n - 1];
          const bool hit = begin ? s->boundingBox().containsPoint(view_.probe->position()) : OnStrand(s, touch);
          if (!hit) continue;
          s->setRotation(AngleTo(s->position(), p) - 180);
          if (s->numberOfRunningActions() == 0) EyeBlinkAni(n);
        }
        break;
      case Effect::Dry:
        n_.blower->setRotation(AngleTo(kDryerCentre, p) + 180);
        n_.blower->setPosition(p);
        if (!view_.isScheduled(kFlutterKey))
          view_.schedule([this](float) { EyeBlinkAni(0); }, kFlutterKey, kFlutterSeconds);
        for (eng::Sprite* s : n_.strands) s->setRotation(AngleTo(s->position(), p));
        break;
      case Effect::Restyle:
        for (int n = 1; n <= kStrands; ++n) {
          eng::Sprite* s = n_.strands[n - 1];
          if (!OnStrand(s, touch)) continue;
          s->setTexture(tool.look);
          if (s->numberOfRunningActions() == 0) EyeBlinkAni(n);
        }
        break;
      case Effect::Cut:
        n_.trail->setPosition(p);
        for (int n = kStrands; n >= 1; --n) {
          eng::Sprite* s = n_.strands[n - 1];
          if (s->isVisible() && OnStrand(s, touch)) Cut(s, p);
        }
        break;
    }
  }

  // Shortens the strand to the touch, never below the shortest length and never longer; the cut
  // piece falls, turning and fading.
  void Cut(eng::Sprite* strand, eng::Vec2 p) {
    const float d = strand->position().distance(p) / kFullLength;
    const float before = strand->scaleY();
    float after = before;
    if (d <= kShortest) after = kShortest;
    else if (d <= before) after = d;
    if (after >= before) return;  // nothing was cut: no piece to drop
    strand->setScaleY(after);
    eng::Sprite* piece = Gen.GetSprite(&view_, 1.0f, "TQD_200621_V54Hair1.png", p, strand->localZOrder());
    piece->setRotation(strand->rotation());
    piece->setScaleY(before - after);
    piece->setColor(strand->color());
    piece->runAction(eng::act::seq(
        eng::act::together(eng::act::jumpBy(0.25, {0, 0}, 50, 1),
                           eng::act::rotateBy(1.0, static_cast<float>(eng::randomInt(-360, 360))),
                           eng::act::fadeOut(1.0), eng::act::moveBy(1.0, {0, -400})),
        eng::act::removeSelf()));
  }

  // The strands' own motions: the comb wiggles and flips strand n; the dryer turns every strand
  // over (called every 0.05 s while it blows); the others flip strand n.
  void EyeBlinkAni(int n) {
    const int tool = view_.stepCounter;
    if (tool == kDryer) {
      for (eng::Sprite* s : n_.strands) s->setScaleX(-s->scaleX());
      return;
    }
    if (tool == kNoTool || n < 1 || n > kStrands) return;
    eng::Sprite* s = n_.strands[n - 1];
    const bool odd = n % 2 == 1;
    eng::ActionPtr flip = eng::act::seq(eng::act::call([s, odd] { s->setFlippedX(odd); }), eng::act::delay(0.2),
                                        eng::act::call([s, odd] { s->setFlippedX(!odd); }));
    if (tool == kComb)
      s->runAction(eng::act::together(
          std::move(flip),
          eng::act::seq(eng::act::rotateBy(0.05, 3), eng::act::rotateBy(0.1, -6), eng::act::rotateBy(0.05, 3))));
    else
      s->runAction(std::move(flip));
  }

  HairNodes n_;
};

const bool kRegistered = salon::Levels::add(4, [](SaloonView& view) -> std::unique_ptr<SalonLevel> {
  return std::make_unique<HairStyling>(view);
});

}  // namespace

}  // namespace salon::hair
