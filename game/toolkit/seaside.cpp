/*
 * Builds the seaside scenery on a layer and records its sprites in the caller's Backdrop. Water
 * and bird move by endless actions started once. The bird runs two side by side, its wing frames
 * and a flight assembled from the leg table, and the flight also drives the separate landing
 * sprite.
 */
#include "game/toolkit/seaside.h"

#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace seaside {

// At each landing the bird vanishes at toX, lands 55 further left and reappears 100 further left:
// 930, 875, 830.
const FlightLeg kFlightLegs[4] = {
    {930, 7, 875, 830},
    {512, 5, 457, 412},
    {195, 5, 140, 95},
    {-500, 7, 0, 1430},
};

namespace {

// Equals the landing's 20 frames at 0.1 s, so the bird returns as the landing ends; change them
// together.
constexpr double kLandingWait = 2.0;

// With a set the pattern needs two %i, set first: set 1, frame 16 gives
// "TQD_200621_V31WaterAn16.png".
std::vector<std::string> numberedFrames(const char* pattern, int first, int last, int set = -1) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(set >= 0 ? FormatName(pattern, set, i) : FormatName(pattern, i));
  return out;
}

ActionPtr forever(std::vector<std::string> frames) {
  FrameAnimation anim;
  anim.frames = std::move(frames);
  anim.delayPerFrame = 0.1;
  return act::repeatForever(act::animate(std::move(anim)));
}

// The landing sprite shows the 20-frame landing once (2 s) just above where the bird vanished, while
// the bird waits out of sight. Made once with the flight, so a landing builds no actions or names.
ActionPtr landingWhileAway(Sprite* lander, float x, float birdY) {
  FrameAnimation anim;
  anim.frames = numberedFrames("TQD_200621_V3F2%i.png", 1, 20);
  anim.delayPerFrame = 0.1;
  // This runs as part of the bird's flight; targeted() points the inner sequence at the lander
  // instead.
  return act::together(
      act::targeted(lander, act::seq(act::show(), act::place({x, birdY + 40}), act::animate(std::move(anim)), act::hide())),
      act::delay(kLandingWait));
}

}  // namespace

Vec2 LayoutSwap() {
  const Size s = Director::get().visibleSize();
  return s.width > s.height ? Vec2{512, 384} : Vec2{384, 512};
}

void AddBackgroundAndWater(Node* layer, int s, bool flipped, Backdrop& out) {
  out.background = Gen.GetSprite(layer, 1.0f, FormatName("TQD_200621_V3%iBGB.png", s), LayoutSwap());
  out.water = Gen.GetSprite(layer, 1.0f, "TQD_200621_V31WaterAn1.png", LayoutSwap());
  out.background->setFlippedX(flipped);
  out.water->setFlippedX(flipped);
  out.water->runAction(forever(numberedFrames("TQD_200621_V3%iWaterAn%i.png", 1, 16, s)));
}

void AddTree(Node* layer, bool flipped, Backdrop& out) {
  // Reads the background's position, so AddBackgroundAndWater must have filled the same Backdrop
  // first.
  out.tree = Gen.GetSprite(layer, 1.0f, "TQD_200621_V31Tree.png", out.background->position());
  out.tree->setFlippedX(flipped);
}

void AddBird(Node* layer, float y, Backdrop& out) {
  Sprite* bird = out.bird = Gen.GetSprite(layer, 1.0f, "TQD_200621_V3F11.png", {1430, y});
  Sprite* lander = out.birdLanding = Gen.GetSprite(layer, 1.0f, "TQD_200621_V3F220.png", kParkPosition);
  bird->runAction(forever(numberedFrames("TQD_200621_V3F1%i.png", 1, 8)));
  std::vector<ActionPtr> flight;
  for (const FlightLeg& leg : kFlightLegs) {
    flight.push_back(act::moveTo(leg.seconds, {leg.toX, y}));
    if (leg.landingX != 0) {
      flight.push_back(act::hide());
      flight.push_back(act::place({leg.restartX, y}));
      flight.push_back(landingWhileAway(lander, leg.landingX, y));
      flight.push_back(act::show());
    } else {
      // The last leg ends at -500 and jumps to 1430, the x the bird was created at, so the loop
      // restarts where it first began.
      flight.push_back(act::place({leg.restartX, y}));
    }
  }
  bird->runAction(act::repeatForever(act::sequence(std::move(flight))));
}

}  // namespace seaside
