#pragma once
// Where each dish's drag steps carry their probe from the finger, by step, so that a drag that
// follows a hint brings the tool's working end to the hint's end (CookingFixture::tips).
#include <vector>

#include "engine/core/math.h"

namespace cookingtest {

// The blender works with its head 175 below the finger (steps 0 and 6), the spoon with its bowl
// 115 to the left and 110 below (step 7), the sev spoon 70 to the left and 35 below (step 12).
inline const std::vector<eng::Vec2> kPaniPuriTips = {{0, -175}, {}, {}, {}, {}, {}, {0, -175},
                                                     {-115, -110}, {}, {}, {}, {}, {-70, -35}, {}};
// The knife cuts 25 to the right of the finger and 75 above it (step 0).
inline const std::vector<eng::Vec2> kHotDogTips = {{25, 75}};

// The fruit plate's knife cuts 25 to the right of the finger and 75 above it (steps 0-2, 4-6).
inline const std::vector<eng::Vec2> kFruitPlateTips = {{25, 75}, {25, 75}, {25, 75}, {},
                                                       {25, 75}, {25, 75}, {25, 75}};

// The wished food is carried, with its probe, 50 above the finger.
inline const std::vector<eng::Vec2> kWishTips = {{0, 50}};

// The coconut's knife, decorations and drink carry their probe 25 to the right of the finger and
// 75 above it (steps 1, 3 and 5).
inline const std::vector<eng::Vec2> kCoconutTips = {{}, {25, 75}, {}, {25, 75}, {}, {25, 75}};

}  // namespace cookingtest
