/*
 * Describes the foot spa as data: FootSpa hands kSteps and kConstants to SpaLevel, and each row
 * names a tool, the slot it comes from, the layers it works on and what follows. Slots are counted
 * from 1, so slot n is entry n - 1 of kSlotSpecs, while Tool values start at 0 and follow the
 * order of kToolFiles. Steps 8 and 9 share the clipper: the first places it, the second works with
 * it where it stands, which is why step 9 has slot 0.
 */
#pragma once
// The foot spa's step table: soap sponge, shower, towel, cream mask, a second shower and towel, the
// nail brush on the toes, placing the clipper, clipping, painting. Steps 5 and 6 take the shower and
// the towel again from slots 2 and 3.
#include <array>

#include "game/games/salon/spa_steps.h"

namespace salon::foot {

// Tools, in the order they are created.
enum Tool : int { kSponge, kShower, kTowel, kCream, kNailBrush, kClipper, kPolishBrush, kToolCount };

// The legs' dirt is their dust layer.
constexpr LimbLayer kDirt = kDust;

// Rows depend on their neighbours. Up to step 7 each readySlot is the slot of the next row: step 4
// readies slot 2, where step 5 takes the shower, and step 6 readies slot 5 for the nail brush. The
// layers are chained as well: one that starts transparent is second in a rule before it comes
// first in a later one, as kBubbles does in steps 1 and 2 and kMask in steps 4 and 5. A row that
// is moved or inserted must keep both chains whole.
constexpr std::array<SpaStep, 10> kSteps = {{
    {.k = 1, .kind = StepKind::Rub, .slot = 1, .tool = kSponge, .targets = Targets::Limbs,
     .rule = {kSoapDirt, kBubbles, 0, 5}, .sound = "TQD_200621_BoatSpongSnd.mp3", .fx = ToolFx::Bubbles,
     .follow = {.readySlot = 2, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 2, .kind = StepKind::Rub, .slot = 2, .tool = kShower, .toolOffset = {-75, 50},
     .probeOffset = {-170, 50}, .targets = Targets::Limbs, .rule = {kBubbles, kWater, kBubbles, 5},
     .limbFx = LimbFx::ShowWater, .sound = "TQD_200621_ShowerSnd.mp3", .fx = ToolFx::Shower,
     .follow = {.readySlot = 3, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 3, .kind = StepKind::Rub, .slot = 3, .tool = kTowel, .targets = Targets::Limbs,
     .rule = {kWater, 0, kWater, 5}, .limbFx = LimbFx::HideWater, .sound = "TQD_200621_TowelSnd.mp3",
     .follow = {.readySlot = 4,
                .shrinkSlots = kSlotBit(1) | kSlotBit(2) | kSlotBit(3),
                .growSlots = kSlotBit(2) | kSlotBit(3) | kSlotBit(4),
                .touchDelay = 1.5f,
                .barDelay = 1.0f},
     .reshowAtEnd = kWater, .hint = HintFrom::Slot},
    {.k = 4, .kind = StepKind::Rub, .slot = 4, .tool = kCream, .toolOffset = {-50, 50},
     .probeOffset = {-105, 135}, .targets = Targets::Limbs, .rule = {kDirt, kMask, 0, 5},
     .sound = "TQD_200621_BandageSnd.mp3",
     .follow = {.readySlot = 2, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 5, .kind = StepKind::Rub, .slot = 2, .tool = kShower, .toolOffset = {-75, 50},
     .probeOffset = {-170, 50}, .targets = Targets::Limbs, .rule = {kMask, kWater, kMask, 5},
     .limbFx = LimbFx::ShowWater, .sound = "TQD_200621_ShowerSnd.mp3", .fx = ToolFx::Shower,
     .follow = {.readySlot = 3, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 6, .kind = StepKind::Rub, .slot = 3, .tool = kTowel, .targets = Targets::Limbs,
     .rule = {kWater, 0, kWater, 5}, .limbFx = LimbFx::HideWater, .sound = "TQD_200621_TowelSnd.mp3",
     .follow = {.readySlot = 5,
                .shrinkSlots = kSlotBit(2) | kSlotBit(3) | kSlotBit(4),
                .growSlots = kSlotBit(5) | kSlotBit(6),
                .touchDelay = 1.5f,
                .barDelay = 1.0f},
     .hint = HintFrom::Slot},
    {.k = 7, .kind = StepKind::Rub, .slot = 5, .tool = kNailBrush, .toolOffset = {-80, -80},
     .probeOffset = {-135, -160}, .targets = Targets::Nails, .rule = {kNailDirt, 0, kNailDirt, 25},
     .sound = "TQD_200621_BrushSnd.mp3", .fx = ToolFx::BrushFrames,
     .follow = {.readySlot = 6, .touchDelay = 1.0f}, .hintFrom = {865, 475}},
    {.k = 8, .kind = StepKind::Place, .slot = 6, .tool = kClipper, .toolOffset = {-50, 0},
     .probeOffset = {-125, 0}, .targets = Targets::FirstNail, .counterAfter = 1, .hintFrom = {865, 310}},
    {.k = 9, .kind = StepKind::Clip, .slot = 0, .tool = kClipper, .hint = HintFrom::Clipper},
    {.k = 10, .kind = StepKind::Paint, .slot = 0, .tool = kPolishBrush, .targets = Targets::Nails,
     .sound = "TQD_200621_TowelSnd.mp3", .returnToSlot = false, .restAt = {450, 450}, .rotateBack = true,
     .hintFrom = {450, 450}},
}};

// Several values are derived from others. openHint is the centre of kOpening: 430 + 75 = 505 and
// -15 + 75 = 60. clipperPlacedAt is the first toe point shifted by clipperDx and clipperDy.
// clipEndShrinkSlots names slots 5 and 6 because they are the ones still out after step 6. With 1
// as its first number, nailColourFile gives the same names as the paint layers in kToeLayers.
constexpr SpaConstants kConstants = {
    .openHint = {505, 60},
    .restAt = {450, 450},
    .clipperPlacedAt = {524, 34},
    .fallingNail = "TQD_200621_V53Nail%i.png",
    .fallingNailDrop = 10,
    .clipperDx = {15, 15},
    .clipperDy = -118,
    .clipperPerNail = 3,
    .clipperTurnsHome = true,
    .clipEndShrinkSlots = kSlotBit(5) | kSlotBit(6),
    .nailColourFile = "TQD_200621_V53NailClr%i%i.png",
    .brushes = {{kPolishBrush, {-40, -60}, {-80, -120}, kPaint}, {}},
    .artColour = 0,
};

}  // namespace salon::foot
