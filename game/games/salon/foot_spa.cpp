// Sub-level 3 of the salon: foot spa and pedicure. The girl is seen whole and small with dusty
// legs; a tap on her feet opens the close-up of both legs, worked with the tools of the step table.
#include <array>

#include "engine/core/math.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "game/games/salon/foot_spa_table.h"
#include "game/games/salon/spa_level.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

namespace salon::foot {

namespace {

constexpr eng::Vec2 kPopupAt{512, 325};
// Index 0 is the leg with the larger x. The hit areas and water points below keep that order, so
// swapping the entries of one array alone would pair a leg with the other leg's values.
constexpr std::array<eng::Vec2, kLimbs> kLegs = {{{464, 286}, {284, 286}}};
// The first five points belong to leg 0 and the next five to leg 1, each run going outwards from
// the toe nearest the other leg. Point 0 is tied to the step table's clipperPlacedAt through
// clipperDx and clipperDy: 509 + 15 = 524 and 152 - 118 = 34. Moving that toe means changing
// clipperPlacedAt too.
constexpr std::array<eng::Vec2, kNails> kToePoints = {{{509, 152},
                                                       {544, 165},
                                                       {568, 170},
                                                       {589, 184},
                                                       {603, 210},
                                                       {394, 154},
                                                       {357, 165},
                                                       {332, 173},
                                                       {313, 187},
                                                       {302, 211}}};
// Each entry is its leg's position plus (78, 69), for example 464 + 78 = 542 and 286 + 69 = 355,
// so it has to move with kLegs.
constexpr eng::Vec2 kHitAreas[kLimbs] = {{542, 355}, {362, 355}};
constexpr eng::Vec2 kWaterParticlesAt[kLimbs] = {{530, 365}, {370, 365}};
// A tap on the girl's feet opens the close-up; the rectangle reaches below the screen's edge.
constexpr eng::Rect kOpening{430, -15, 150, 150};

// Entry 0 is slot 1 of the step table. Slots 1, 4 and 5 share one place, and 2 and 6 another, so
// two of them must not be out together. The table sees to that: after step 3 slot 1 shrinks as
// slot 4 grows, and after step 6 slots 2 and 4 shrink as 5 and 6 grow.
constexpr SlotSpec kSlotSpecs[kSlots] = {{{785, 410}, 1, kSlotReady},  {{785, 265}, 1, kSlotLocked},
                                         {{785, 120}, 1, kSlotLocked}, {{785, 410}, 0, kSlotLocked},
                                         {{785, 410}, 0, kSlotLocked}, {{785, 265}, 0, kSlotLocked}};

constexpr const char* kToolFiles[kToolCount] = {
    "TQD_200621_V53UseTool1.png",    "TQD_200621_V51UseTool2.png",    "TQD_200621_V51UseTool3.png",
    "TQD_200621_V53UseTool4.png",    "TQD_200621_V53UseTool5An1.png", "TQD_200621_V51UseTool6An1.png",
    "TQD_200621_V51UseTool7.png"};

// The last value is the starting opacity: the dirt layers show from the beginning, while mask,
// water and bubbles stay transparent until a step brings them up.
constexpr LimbLayerSpec kLegLayers[] = {{kDirt, "TQD_200621_V53LegDirt.png", 255},
                                        {kSoapDirt, "TQD_200621_V53LegSoapD.png", 255},
                                        {kMask, "TQD_200621_V53LegMask.png", 0},
                                        {kWater, "TQD_200621_V53LegWater.png", 0},
                                        {kBubbles, "TQD_200621_V53LegBubble.png", 0}};
constexpr NailLayerSpec kToeLayers[] = {{kLongNail, "TQD_200621_V53NailCut%i.png", 0, 255},
                                        {kNailDirt, "TQD_200621_V53NailDirt%i.png", 0, 255},
                                        {kFinalColour, "TQD_200621_V53NailClr1%i.png", 1, 0},
                                        {kPaint, "TQD_200621_V53NailClr1%i.png", 1, 0}};

class FootSpa : public SpaLevel {
 public:
  explicit FootSpa(SaloonView& view) : SpaLevel(view, {kSteps, &kConstants}) {}

  float StartDelay() const override { return 0.75f; }

  // The order matters: the dust and colour layers hang on the girl, so she is built first, and the
  // cream and sponge can be adjusted only once BuildTools has filled n_.tools.
  void Build() override {
    view_.chair->setVisible(false);
    view_.table->setVisible(false);
    Gen.GetSprite(&view_, 1.5f, "TQD_200621_V1GirlShd.png", {512, 60});
    view_.BuildGirl(0.45f, {512, 25}, 0, true, true);
    legDust_ = AddLayer(view_.girl, "TQD_200621_V53LegPnlDust.png", 0, 255);
    legColour_ = AddLayer(view_.girl, "TQD_200621_V53LegPnlClr1.png", 0, 255);
    // Hidden by scale, not opacity, so ShowResult only has to set the scale back to 1. The colour
    // 1 picture is just a start value, replaced before it is seen.
    legColour_->setScale(0);
    view_.BuildDimmer(3);
    n_.popup = Gen.GetSprite(&view_, 0.0f, "TQD_200621_V51HandPop.png", kPopupAt, 3);
    BuildLimbs("TQD_200621_V53Leg.png", kLegs, kLegLayers, kToeLayers);
    BuildNailPoints(kToePoints);
    BuildHitAreas("TQD_200621_V53LegD.png", kHitAreas[0], kHitAreas[1]);
    BuildColourList("TQD_200621_V53PnlTool%i.png", 7, 5, 750, 675);
    BuildSlots("TQD_200621_V53PnlTool%i.png", kSlotSpecs);
    BuildTools(kToolFiles, kShower);
    n_.tools[kCream]->setRotation(-30);
    auto bubbles = eng::ParticleSystem::create("TQD_200621_SoapBubblePar.plist");
    bubbles->setPosition(Gen.GetCenter(n_.tools[kSponge]));
    n_.bubbles = n_.tools[kSponge]->addChild(std::move(bubbles));
    // The emitter is a child of the sponge and moves with it; it is stopped here so that no
    // bubbles appear before the sponge is in use.
    n_.bubbles->stopSystem();
    BuildWater(kWaterParticlesAt[0], kWaterParticlesAt[1]);
    view_.BuildProgressBar();
  }

 protected:
  bool HitsOpening(eng::Vec2 p) const override { return kOpening.containsPoint(p); }

  // The dust goes even when no colour was chosen; a category below 1 then leaves the colour layer
  // at scale 0. Category 3 loads TQD_200621_V53LegPnlClr3.png.
  void ShowResult() override {
    legDust_->setVisible(false);
    if (view_.selectedCategory < 1) return;
    legColour_->setTexture(FormatName("TQD_200621_V53LegPnlClr%i.png", view_.selectedCategory));
    legColour_->setScale(1);
  }

  // Empty because the small legs have no nail art layer to switch; their colour is set in
  // ShowResult alone.
  void ShowPaintedColour(int /*colour*/) override {}

 private:
  eng::Sprite* legDust_ = nullptr;
  eng::Sprite* legColour_ = nullptr;
};

// Initialising this constant is what registers the level under number 3; its value is not read
// here.
const bool kRegistered = salon::Levels::add(3, [](SaloonView& view) -> std::unique_ptr<SalonLevel> {
  return std::make_unique<FootSpa>(view);
});

}  // namespace

}  // namespace salon::foot
