/*
 * Feeds the girl in rounds, all through one drag step. Build brings in the bubble and the tray for
 * the first food; after contact the step's legs call Eat, Eaten and NextWish in that order, and
 * NextWish brings the tray back. The scene's itemIndex (0 to 3) holds the current wish, and nodes,
 * textures and frame counts derive from it. Eaten must change it after the old food has left and
 * before NextWish loads the new pictures.
 */
#include "game/games/cooking/dish_wish.h"

#include <iterator>
#include <string>

#include "engine/core/action.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/cooking_dish.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace cooking;
using eng::Vec2;
namespace act = eng::act;

namespace wish {
namespace {

// ---- elements ----

constexpr Element kElements[] = {
    {.id = kBubble, .file = "TQD_200621_V25ThoughtPop1.png", .place = Place::At, .at = {645, 570}, .scale = 0,
     .anchored = true, .anchor = {0.15f, 0.1f}},
    {.id = kTray, .file = "TQD_200621_V25Tray.png"},
    {.id = kTrayContent, .parent = kTray, .file = "TQD_200621_V25TrayIn1.png", .place = Place::Centre},
    {.id = kFood1, .file = "TQD_200621_V25UseFood11.png", .z = 5},
    {.id = kFood2, .file = "TQD_200621_V25UseFood21.png", .z = 5},
    {.id = kFood3, .file = "TQD_200621_V25UseFood31.png", .z = 5},
    {.id = kFood4, .file = "TQD_200621_V25UseFood41.png", .z = 5},
};
static_assert(std::size(kElements) == kElementCount && NumberedInOrder(kElements) && ParentsFirst(kElements));

constexpr Vec2 kTrayAt{530, 195};
// Used for the step's first leg, the bite frames and the sinking, so a change here keeps the three
// in step.
constexpr double kMealSeconds = 7;
// How far each food sinks towards the mouth while it is eaten (food 1 is eaten where it is and
// then hides).
constexpr float kSinkWhileEaten[kFoods] = {0, 30, 50, 50};

// ---- reactions ----

enum Reaction : int {
  kNone,
  kEat,       // 1
  kEaten,     // 2
  kNextWish,  // 3
  kFoodTaken,
  kFoodBack,
  kReactionCount,
};

// ---- the step ----

constexpr Step kStepTable[kSteps] = {
    // 0: the wished food from the tray to the girl's mouth; released, it goes back onto the tray.
    {.tool = kFoodNow, .savesStart = false, .grabReaction = kFoodTaken, .toolOffset = {0, 50}, .probeOffset = {0, 50},
     .targetRect = {510, 480, 50, 50},
     .legs = {MoveLeg(Pt(535, 450), kEat, kMealSeconds), WaitLeg(kEaten, 1), WaitLeg(kNextWish)},
     .home = {.toStart = false, .spot = El(kTray), .reaction = kFoodBack}},
};

constexpr Hint kHintTable[kSteps] = {
    MoveHint(El(kTray), Pt(535, 510)),
};

class WishDish : public DishOf<WishDish> {
 public:
  using DishOf::DishOf;

  void Build() override;
  double StartDelay() const override { return 1.5; }
  std::span<const Step> Steps() const override { return kStepTable; }
  std::span<const Hint> Hints() const override { return kHintTable; }
  eng::Node* Resolve(cooking::Ref ref) override;
  eng::Node* Pick(int k, Vec2 touch) override;

 private:
  friend DishOf<WishDish>;

  int Wish() const { return scene_.itemIndex; }
  // Relies on kFood1 to kFood4 being consecutive: i = 2 gives kFood3.
  eng::Node* Food(int i) const { return N(kFood1 + i); }
  void BubbleUp();
  void FoodTaken() { N(kTrayContent)->setVisible(false); }
  void FoodBack();
  void Eat();
  void Eaten();
  void NextWish();

  using Row = ReactionRow<WishDish>;
  static constexpr Row kReactions[] = {
      {kNone, nullptr},
      {kEat, &WishDish::Eat},
      {kEaten, &WishDish::Eaten},
      {kNextWish, &WishDish::NextWish},
      {kFoodTaken, &WishDish::FoodTaken},
      {kFoodBack, &WishDish::FoodBack},
  };
  // Checks only the count, so a new reaction needs its own row above, beside the matching handler.
  static_assert(std::size(kReactions) == kReactionCount);
};

void WishDish::Build() {
  BuildElements(kElements);
  // 0 matches the pictures that kElements loads, ThoughtPop1 and TrayIn1, because NextWish has not
  // run yet.
  scene_.itemIndex = 0;
  scene_.tally = 0;
  BubbleUp();
  Enter(kTray, kTrayAt, 4, 0.5f, 1);
}

// The bubble pops up a second after the tray starts coming in.
void WishDish::BubbleUp() {
  N(kBubble)->runAction(act::seq(act::delay(1), act::call([] { PlayEffect("ZoomIn2.mp3"); }),
                                 act::backOut(act::scaleTo(0.5, 1))));
}

// kFoodNow equals kElementCount and so has no entry in kElements; it becomes the node of the
// current wish here.
eng::Node* WishDish::Resolve(cooking::Ref ref) {
  if (ref == kFoodNow) return Food(Wish());
  return Dish::Resolve(ref);
}

// Only the food on the tray is picked up; the bubble and the girl do nothing.
eng::Node* WishDish::Pick(int /*k*/, Vec2 touch) {
  eng::Node* content = N(kTrayContent);
  // Hidden content means the food is being carried or was eaten and not yet replaced.
  if (!content->isVisible()) return nullptr;
  // The content's bounding box is in the space of its parent, the tray, so the touch is converted
  // through world space first.
  const Vec2 onTray = N(kTray)->convertToNodeSpace(scene_.convertToWorldSpace(touch));
  return content->boundingBox().containsPoint(onTray) ? Food(Wish()) : nullptr;
}

// The loose food is parked and the tray's picture of it shown again, which also lets Pick accept
// the next touch.
void WishDish::FoodBack() {
  Food(Wish())->setPosition(kParkPosition);
  N(kTrayContent)->setVisible(true);
}

void WishDish::Eat() {
  // Food 1 has 5 frames of 1.4 s each and food 4 has 8 frames of 0.875 s, so every meal lasts 7
  // seconds.
  const int frames = Wish() + 5;
  eng::FrameAnimation bites;
  bites.frames = FrameNames("TQD_200621_V25UseFood%i%i.png", frames, Wish() + 1);
  bites.delayPerFrame = kMealSeconds / frames;
  eng::Node* food = Food(Wish());
  if (Wish() == 0) {
    food->runAction(act::seq(act::animate(std::move(bites)), act::hide()));
  } else {
    food->runAction(
        act::together(act::animate(std::move(bites)), act::moveBy(kMealSeconds, {0, kSinkWhileEaten[Wish()]})));
  }
  GirlEats();
  scene_.loopSound.playOnce("common_EatSnd5.mp3");
  PlayEffect("ZoomIn2.mp3");
  N(kBubble)->runAction(act::backIn(act::scaleTo(0.5, 0)));
}

// The meal is over: the food and the tray leave and the next wish is chosen: foods 1 to 4 in
// order, the cheer after the fourth, then any food at random.
void WishDish::Eaten() {
  // Has to come before itemIndex changes, while Wish() still means the food just eaten.
  Leave(kFood1 + Wish(), 2, 0.5f, 0);
  // Makes step 0 current again; otherwise NextStep would return -1 and no further food could be
  // grabbed.
  scene_.ClearSteps(0, 0);
  Leave(kTray, 4, 0.5f, 0);
  scene_.LaughThenIdle();
  // While tally is 0 the index runs 0, 1, 2, 3; after food 4 the test fails, the cheer plays and
  // tally becomes 1, so it plays once.
  if (scene_.tally == 0 && Wish() < kFoods - 1) {
    scene_.itemIndex += 1;
    return;
  }
  if (scene_.tally == 0) {
    scene_.CheerAndParticles();
    scene_.ShowNextButtonLater();
    scene_.tally = 1;
  }
  scene_.itemIndex = eng::randomInt(0, kFoods - 1);
}

void WishDish::NextWish() {
  const int n = Wish() + 1;
  // A food wished for again still shows its last bite, so its first frame is put back.
  S(kFood1 + Wish())->setTexture(FormatName("TQD_200621_V25UseFood%i1.png", n));
  // Eat hides food 1 after its last bite, so it must be shown before it can be wished for again.
  Food(0)->setVisible(true);
  S(kTrayContent)->setTexture(FormatName("TQD_200621_V25TrayIn%i.png", n));
  S(kBubble)->setTexture(FormatName("TQD_200621_V25ThoughtPop%i.png", n));
  N(kTrayContent)->setVisible(true);
  BubbleUp();
  Enter(kTray, kTrayAt, 4, 0.5f, 1);
  Ats(1.5);
}

[[maybe_unused]] const bool kRegistered = RegisterDish<WishDish>(5);

}  // namespace
}  // namespace wish
