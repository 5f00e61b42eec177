/*
 * Describes the hand spa as data: nine steps in play order, each with its gesture, tool, targets
 * and layer rule, plus the positions and file names the shared spa logic reads. The logic takes
 * the first entry whose k is not done as the current step, so array order and k must rise
 * together; k also indexes the view's done and held flags. Tool values index the created tools, so
 * their order must match the list of tool files.
 */
#pragma once
// The hand spa's step table: soap, shower, towel, nail brush, remover onto the cotton pad, the pad
// on each nail, placing the clipper, clipping, painting.
#include <array>

#include "game/games/salon/spa_steps.h"

namespace salon::hand {

// Tools, in the order they are created.
enum Tool : int { kPad, kSoap, kShower, kTowel, kNailBrush, kBottle, kClipper, kPolishBrush, kArtBrush, kToolCount };

// A rule reads gate, raised layer, lowered layer, amount, with 0 for none. The shower's {kMask,
// kWater, kMask, 5} works while the mask is visible and shifts both layers by 5 per move, so water
// starting at 0 reaches 250 after 50 moves. Slot 0 means the tool is picked up from the scene.
// Keep Place directly before Clip with k one lower, because the clipper's home slot is looked up
// through it.
constexpr std::array<SpaStep, 9> kSteps = {{
    {.k = 1, .kind = StepKind::Rub, .slot = 1, .tool = kSoap, .toolOffset = {-50, 50},
     .probeOffset = {-105, 135}, .targets = Targets::Limbs, .rule = {kDust, kMask, 0, 5},
     .sound = "TQD_200621_Scrubber.mp3",
     .follow = {.readySlot = 2, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 2, .kind = StepKind::Rub, .slot = 2, .tool = kShower, .toolOffset = {-75, 50},
     .probeOffset = {-170, 50}, .targets = Targets::Limbs, .rule = {kMask, kWater, kMask, 5},
     .limbFx = LimbFx::ShowWater, .sound = "TQD_200621_ShowerSnd.mp3", .fx = ToolFx::Shower,
     .follow = {.readySlot = 3, .touchDelay = 1.0f, .barDelay = 0.5f}, .hint = HintFrom::Slot},
    {.k = 3, .kind = StepKind::Rub, .slot = 3, .tool = kTowel, .targets = Targets::Limbs,
     .rule = {kWater, 0, kWater, 5}, .limbFx = LimbFx::HideWater, .sound = "TQD_200621_TowelSnd.mp3",
     .follow = {.readySlot = 4,
                .shrinkSlots = kSlotBit(1) | kSlotBit(2) | kSlotBit(3),
                .growSlots = kSlotBit(4) | kSlotBit(5) | kSlotBit(6),
                .touchDelay = 1.5f,
                .barDelay = 1.0f},
     .hint = HintFrom::Slot},
    {.k = 4, .kind = StepKind::Rub, .slot = 4, .tool = kNailBrush, .toolOffset = {-80, -80},
     .probeOffset = {-135, -160}, .targets = Targets::Nails, .rule = {kNailDirt, 0, kNailDirt, 25},
     .sound = "TQD_200621_BrushSnd.mp3", .fx = ToolFx::BrushFrames,
     .follow = {.readySlot = 5, .touchDelay = 1.0f, .pad = PadMove::Enter}, .hintFrom = {865, 475}},
    {.k = 5, .kind = StepKind::Pour, .slot = 5, .tool = kBottle, .toolOffset = {0, 50},
     .probeOffset = {0, 125}, .targets = Targets::Pad, .hintFrom = {865, 310}},
    {.k = 6, .kind = StepKind::Rub, .slot = 0, .tool = kPad, .targets = Targets::Nails,
     .rule = {kOldPolish, 0, kOldPolish, 25}, .sound = "TQD_200621_TowelSnd.mp3", .counterAfter = 1,
     .returnToSlot = false, .restAt = {440, 510},
     .follow = {.readySlot = 6, .touchDelay = 1.0f, .pad = PadMove::Leave}, .hint = HintFrom::Pad},
    {.k = 7, .kind = StepKind::Place, .slot = 6, .tool = kClipper, .toolOffset = {-50, 0},
     .probeOffset = {-125, 0}, .targets = Targets::FirstNail, .counterAfter = 1, .hintFrom = {865, 185}},
    {.k = 8, .kind = StepKind::Clip, .slot = 0, .tool = kClipper, .hint = HintFrom::Clipper},
    {.k = 9, .kind = StepKind::Paint, .slot = 0, .tool = kPolishBrush, .targets = Targets::Nails,
     .sound = "TQD_200621_TowelSnd.mp3", .returnToSlot = false, .restAt = {450, 450}, .rotateBack = true,
     .hintFrom = {450, 450}},
}};

// padAt repeats the pad step's restAt, and restAt that of the paint step; change them together, or
// a tool enters at one place and returns to another. nailColourFile takes the colour, then the
// nail 1 to 5: colour 3 on nail 2 gives TQD_200621_V51NailClr32.png.
constexpr SpaConstants kConstants = {
    .openHint = {359, 118},
    .restAt = {450, 450},
    .padTool = kPad,
    .padAt = {440, 510},
    .bottleTipAt = {565, 580},
    .dropAt = {470, 630},
    .dropFile = "TQD_200621_V51UseTool5BottleDrop.png",
    .clipperPlacedAt = {429, 178},
    .fallingNail = "TQD_200621_V51Nail%i.png",
    .fallingNailDrop = 25,
    .clipperDx = {10, 20},
    .clipperDy = -125,
    .clipperPerNail = 0,
    .clipperTurnsHome = false,
    .clipEndShrinkSlots = kSlotBit(4) | kSlotBit(5) | kSlotBit(6),
    .nailColourFile = "TQD_200621_V51NailClr%i%i.png",
    .brushes = {{kPolishBrush, {-40, -60}, {-80, -120}, kPaint}, {kArtBrush, {-60, -90}, {-115, -190}, kNailArt}},
    .artColour = 6,
};

}  // namespace salon::hand
