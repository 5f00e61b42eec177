#pragma once
// Where the close-ups' parts lie, in fractions of the picture (y down): the salon hand's nails and
// palm and the salon leg's toes. The close-up painters and the nail, dirt and soap layers over
// them both read these, so the layers fit the drawn hand and foot.
namespace assetgen::closeup {

struct Pt {
  float x, y;
};
// The close-up hand: wrist at the top, fingers pointing down, thumb on the right.
inline constexpr Pt kSalonNails[5] = {{0.919f, 0.623f}, {0.672f, 0.919f}, {0.391f, 0.944f}, {0.231f, 0.840f}, {0.109f, 0.717f}};
inline constexpr Pt kPalm{0.52f, 0.42f};
// The close-up leg: shin from the top, foot at the bottom, toes from the big toe to the little one.
inline constexpr Pt kToes[5] = {{0.396f, 0.944f}, {0.531f, 0.919f}, {0.623f, 0.910f}, {0.704f, 0.883f}, {0.758f, 0.833f}};

}  // namespace assetgen::closeup
