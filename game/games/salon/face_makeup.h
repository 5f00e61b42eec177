#pragma once
// The salon's face make-up sub-level, as the frame and the tests see it: its nodes, its colour
// picker and its eye states.
#include <array>

#include "game/games/salon/saloon_view.h"
#include "game/toolkit/category_picker.h"

namespace salon::face {

constexpr int kCategories = 6;  // eye shadow, liner, lashes, eye colour, lips, cheeks
constexpr int kColours = 8;
constexpr int kEyeColour = 4;   // the category without a tool
constexpr int kSides = 2;       // right (the larger x) and left

// Invisible hit areas on the scene; only their boxes are used.
enum Area : int { kLipsArea, kRightCheek, kLeftCheek, kRightEye, kLeftEye, kAreaCount };

// EyeBlinkAni states.
enum EyeState : int { kBlinking = 1, kOpen = 2, kClosed = 3 };

struct FaceNodes {
  eng::Sprite* panel = nullptr;
  std::array<eng::Sprite*, kCategories + 1> tools{};  // by category; none for eye colour
  std::array<eng::Sprite*, kAreaCount> areas{};
  std::array<eng::Sprite*, kSides> eyeballs{}, shadow{}, closedShadow{}, liners{}, lashes{};
  std::array<eng::Sprite*, kSides> linerColour{}, lashColour{}, blush{};
  eng::Sprite* lips = nullptr;
  eng::Sprite* lipColour = nullptr;
};

class FaceLevel : public SalonLevel {
 public:
  using SalonLevel::SalonLevel;
  virtual const FaceNodes& nodes() const = 0;
  virtual const picker::CategoryPicker& colours() const = 0;
  // 3: eyes closed; 2: eyes open and still; 1: blinking once a second; anything else: nothing.
  virtual void EyeBlinkAni(int state) = 0;
};

}  // namespace salon::face
