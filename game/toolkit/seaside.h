#pragma once
// The seaside backdrop shared by the doctor and the outdoor scenes: background, animated water,
// tree, and the bird that flies across and lands three times on its way.
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"

namespace seaside {

struct Backdrop {
  eng::Sprite* background = nullptr;
  eng::Sprite* water = nullptr;
  eng::Sprite* tree = nullptr;
  eng::Sprite* bird = nullptr;
  eng::Sprite* birdLanding = nullptr;
};

// (512, 384) on a landscape screen, (384, 512) otherwise.
eng::Vec2 LayoutSwap();

// Background "TQD_200621_V3%iBGB.png" and water "TQD_200621_V3%iWaterAn%i.png" of set s; the water
// cycles its 16 frames at 0.1 s each, forever.
void AddBackgroundAndWater(eng::Node* layer, int s, bool flipped, Backdrop& out);
// The tree at the background's position.
void AddTree(eng::Node* layer, bool flipped, Backdrop& out);
// The bird at (1430, y) flapping forever, its landing sprite parked, and the endless flight.
void AddBird(eng::Node* layer, float y, Backdrop& out);

// One leg of the bird's flight, for tests.
struct FlightLeg {
  float toX;
  float seconds;
  float landingX;  // 0: no landing after this leg
  float restartX;  // where the bird reappears after its landing (or after the last leg)
};
extern const FlightLeg kFlightLegs[4];

}  // namespace seaside
