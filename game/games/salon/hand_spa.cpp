// Sub-level 1 of the salon: hand spa and manicure. The girl sits at the table with both hands shown
// small; a tap on them opens the close-up where the tools of the step table are used in order.
#include <array>

#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/scroll_view.h"
#include "game/games/salon/hand_spa_table.h"
#include "game/games/salon/spa_level.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

namespace salon::hand {

namespace {

constexpr eng::Vec2 kSmallHands[kLimbs] = {{359, 118}, {648, 118}};
constexpr eng::Vec2 kPopupAt{512, 325};
// Index 0 is the hand with the smaller x, the reverse of the foot spa's legs. The small hands, hit
// areas and water points follow the same order.
constexpr std::array<eng::Vec2, kLimbs> kHands = {{{200, 275}, {530, 275}}};
// Five points for hand 0, then five for hand 1, each run starting at the nail nearest the other
// hand. The two runs mirror each other about x = 442 to within a unit: 406 + 477 = 883 and 327 +
// 557 = 884. A nail moved on one hand therefore has its partner five entries away.
constexpr std::array<eng::Vec2, kNails> kNailPoints = {{{406, 313},
                                                        {327, 171},
                                                        {237, 159},
                                                        {186, 209},
                                                        {147, 268},
                                                        {477, 310},
                                                        {557, 170},
                                                        {646, 162},
                                                        {698, 214},
                                                        {736, 269}}};
constexpr eng::Vec2 kHitAreas[kLimbs] = {{273, 373}, {610, 373}};
constexpr eng::Vec2 kWaterParticlesAt[kLimbs] = {{281, 365}, {593, 365}};

// The six slots use three places: 1 and 4, 2 and 5, 3 and 6 coincide. The second set starts at
// size 0 so that it does not cover the first, and only slot 1 is ready at the start.
constexpr SlotSpec kSlotSpecs[kSlots] = {{{785, 410}, 1, kSlotReady},  {{785, 265}, 1, kSlotLocked},
                                         {{785, 120}, 1, kSlotLocked}, {{785, 410}, 0, kSlotLocked},
                                         {{785, 265}, 0, kSlotLocked}, {{785, 120}, 0, kSlotLocked}};

// The position in this list, not the number in the file name, ties a picture to its tool, so the
// entries cannot be sorted by name.
constexpr const char* kToolFiles[kToolCount] = {
    "TQD_200621_V51UseTool5An1.png", "TQD_200621_V51UseTool1.png",   "TQD_200621_V51UseTool2.png",
    "TQD_200621_V51UseTool3.png",    "TQD_200621_V51UseTool4An1.png", "TQD_200621_V51UseTool5Bottle.png",
    "TQD_200621_V51UseTool6An1.png", "TQD_200621_V51UseTool7.png",   "TQD_200621_V51UseTool12.png"};

// The layers of one close-up hand, in drawing order: per-hand layers, then five of each nail layer.
constexpr LimbLayerSpec kHandLayers[] = {{kDust, "TQD_200621_V51HandDust.png", 255},
                                         {kMask, "TQD_200621_V51HandMask.png", 0},
                                         {kWater, "TQD_200621_V51HandWater.png", 0}};
// The last value is the starting opacity: long nail, old polish and dirt are there from the start,
// while both colour layers and the art begin transparent. The art stands after the final colour
// and so is drawn over it, with the paint layer on top.
constexpr NailLayerSpec kNailLayers[] = {{kLongNail, "TQD_200621_V51NailCut%i.png", 0, 255},
                                         {kOldPolish, "TQD_200621_V51NailClrOld%i.png", 0, 255},
                                         {kNailDirt, "TQD_200621_V51NailDirt%i.png", 0, 255},
                                         {kFinalColour, "TQD_200621_V51NailClr1%i.png", 1, 0},
                                         {kNailArt, "TQD_200621_V51NailArt%i.png", 1, 0},
                                         {kPaint, "TQD_200621_V51NailClr1%i.png", 1, 0}};

// Supplies the pictures, places and small hands, and leaves the running of the steps to SpaLevel,
// which calls back through the overrides below. The base is given the address of kConstants, which
// is a namespace-scope constant and so outlives every level.
class HandSpa : public SpaLevel {
 public:
  explicit HandSpa(SaloonView& view) : SpaLevel(view, {kSteps, &kConstants}) {}

  float StartDelay() const override { return 0.75f; }

  // The small hands are made at z-order 1 and the popup at 3, so the close-up covers them when it
  // opens. BuildTools has to come before the wet pad layer and the soap's rotation, since both use
  // n_.tools.
  void Build() override {
    view_.BuildGirl(1.0f, {512, -737}, 0, true, true);
    BuildSmallHands();
    view_.BuildDimmer(3);
    n_.popup = Gen.GetSprite(&view_, 0.0f, "TQD_200621_V51HandPop.png", kPopupAt, 3);
    BuildLimbs("TQD_200621_V51Hand.png", kHands, kHandLayers, kNailLayers);
    BuildNailPoints(kNailPoints);
    BuildHitAreas("TQD_200621_V51HandD.png", kHitAreas[0], kHitAreas[1]);
    BuildColourList("TQD_200621_V51PnlTool%i.png", 7, 6, 900, 825);
    BuildSlots("TQD_200621_V51PnlTool%i.png", kSlotSpecs);
    BuildTools(kToolFiles, kShower);
    // The wet look is a child of the pad, so it follows the pad as it moves; it starts at opacity
    // 0 and the pad looks dry.
    n_.padWet = AddLayer(n_.tools[kPad], "TQD_200621_V51UseTool5An2.png", 0, 0);
    n_.tools[kSoap]->setRotation(-30);
    BuildWater(kWaterParticlesAt[0], kWaterParticlesAt[1]);
    view_.BuildProgressBar();
  }

 protected:
  // Either hand opens the close-up. The boxes are upright rectangles in the parent's space, so p
  // must be in the view's coordinates, and a tap on an empty corner of the picture counts too.
  bool HitsOpening(eng::Vec2 p) const override {
    for (eng::Sprite* hand : small_)
      if (hand->boundingBox().containsPoint(p)) return true;
    return false;
  }

  void ShowResult() override {
    // The chosen colour is read from the polish brush's tag; a value below 1 means that none was
    // chosen. Tag 4 loads TQD_200621_V51PnlNailClr4.png for both hands.
    int colour = n_.tools[kPolishBrush]->tag();
    for (int i = 0; i < kLimbs; ++i) {
      // This comes before the colour check so that the dirt goes from both hands even when no
      // plain colour was used.
      smallDirt_[i]->setVisible(false);
      // Only the nail art may have been painted: then there is no plain colour to show.
      if (colour < 1) continue;
      smallColour_[i]->setTexture(FormatName("TQD_200621_V51PnlNailClr%i.png", colour));
      smallColour_[i]->setVisible(true);
    }
  }

  // Runs with each colour reported, so the latest one decides: the art shows after artColour and
  // disappears again after any other colour.
  void ShowPaintedColour(int colour) override {
    for (eng::Sprite* art : smallArt_) art->setVisible(colour == kConstants.artColour);
  }

 private:
  void BuildSmallHands() {
    for (int i = 0; i < kLimbs; ++i) {
      small_[i] = Gen.GetSprite(&view_, 1.0f, "TQD_200621_V51PnlHand.png", kSmallHands[i], 1);
      // One picture serves both hands. The layers added below are children of the hand, so they
      // are mirrored with it and need no flip of their own.
      if (i == 1) small_[i]->setScaleX(-1);
      smallColour_[i] = AddLayer(small_[i], "TQD_200621_V51PnlNailClr1.png", 0, 255);
      // The layer keeps opacity 255 and is only made invisible, so a single setVisible(true) in
      // ShowResult brings it out.
      smallColour_[i]->setVisible(false);
      smallArt_[i] = AddLayer(small_[i], "TQD_200621_V51PnlNailArt.png", 0, 255);
      smallArt_[i]->setVisible(false);
      smallDirt_[i] = AddLayer(small_[i], "TQD_200621_V51PnlNailDirt.png", 0, 255);
    }
  }

  // Null until Build has run; HitsOpening and ShowResult use these four arrays without a check, so
  // neither may be called earlier. Index i is the same hand in all four.
  std::array<eng::Sprite*, kLimbs> small_{};
  std::array<eng::Sprite*, kLimbs> smallColour_{};
  std::array<eng::Sprite*, kLimbs> smallArt_{};
  std::array<eng::Sprite*, kLimbs> smallDirt_{};
};

}  // namespace

}  // namespace salon::hand

namespace {
// The initialiser registers the level under number 1 as a side effect, and the function it passes
// makes a new HandSpa on each call.
const bool kRegistered =
    salon::Levels::add(1, [](SaloonView& view) -> std::unique_ptr<SalonLevel> {
      return std::make_unique<salon::hand::HandSpa>(view);
    });
}  // namespace
