#pragma once
// The flat illustration style of the scenes, buttons and figures: one palette and small helpers
// that write SVG documents, which librsvg renders into the entry's canvas.
#include <string>

#include "painters.h"

namespace assetgen::style {

// The palette every scene, button and figure picks from.
inline constexpr const char* kSkyTop = "#7fcdf2";
inline constexpr const char* kSky = "#bfeafb";
inline constexpr const char* kCloud = "#ffffff";
inline constexpr const char* kSun = "#ffd84f";
inline constexpr const char* kSunGlow = "#fff0a8";
inline constexpr const char* kGrass = "#9bd46c";
inline constexpr const char* kGrassDark = "#6fb94f";
inline constexpr const char* kGrassFar = "#c2e89a";
inline constexpr const char* kSand = "#f8e0a6";
inline constexpr const char* kSandDark = "#ecc67f";
inline constexpr const char* kSea = "#43b5e5";
inline constexpr const char* kSeaDeep = "#2a94cc";
inline constexpr const char* kFoam = "#e9f9ff";
inline constexpr const char* kPink = "#ff94bd";
inline constexpr const char* kPinkLight = "#ffd3e4";
inline constexpr const char* kPinkPale = "#fff0f5";
inline constexpr const char* kPinkDark = "#e5659a";
inline constexpr const char* kLilac = "#b89cf2";
inline constexpr const char* kLilacLight = "#e6dcff";
inline constexpr const char* kLilacDark = "#8a6ad6";
inline constexpr const char* kYellow = "#ffd45c";
inline constexpr const char* kOrange = "#ffab5e";
inline constexpr const char* kRed = "#f2545b";
inline constexpr const char* kRedDark = "#c93a45";
inline constexpr const char* kGreen = "#5cc96b";
inline constexpr const char* kGreenDark = "#3a9d4d";
inline constexpr const char* kBlue = "#5aa7f0";
inline constexpr const char* kBlueDark = "#3a7fcf";
inline constexpr const char* kMint = "#8fe3c8";
inline constexpr const char* kMintDark = "#4fbf9c";
inline constexpr const char* kWood = "#e2a86e";
inline constexpr const char* kWoodDark = "#bf8149";
inline constexpr const char* kWoodLight = "#f2c894";
inline constexpr const char* kCream = "#fff5e4";
inline constexpr const char* kWhite = "#ffffff";
inline constexpr const char* kInk = "#4b3a55";
inline constexpr const char* kNight = "#2e2650";
inline constexpr const char* kNightLight = "#4a3d7a";
inline constexpr const char* kSkin = "#ffd9bf";
inline constexpr const char* kSkinShade = "#f4bc9c";
inline constexpr const char* kBlush = "#ff9aa8";
inline constexpr const char* kHair = "#8a4b2a";
inline constexpr const char* kHairLight = "#a9643a";

// "#rrggbb" of a colour.
std::string hexOf(const Colour& c);

// printf into a std::string: the painters write their documents with it.
std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));

// A whole document of the given size around the body (and optional <defs>).
std::string svgDocument(float w, float h, const std::string& body, const std::string& defs = "");
// Renders `body` drawn in a w x h design space stretched over the whole canvas.
void drawDesign(Canvas& c, float w, float h, const std::string& body, const std::string& defs = "");
// The same in the canvas's own pixels.
inline void drawBody(Art& a, const std::string& body, const std::string& defs = "") {
  drawDesign(a.c, a.W, a.H, body, defs);
}

// A vertical linear gradient with id `id` from `top` to `bottom`.
std::string vGradient(const char* id, const std::string& top, const std::string& bottom);
// A cloud of three bumps, width about 2.6 r, its flat base at y.
std::string cloud(float x, float y, float r, const char* fill = kCloud, float opacity = 1);
// A small five-petal flower.
std::string flower(float x, float y, float r, const char* petal, const char* centre = kYellow);
// A round-topped tree: trunk and crown.
std::string roundTree(float x, float groundY, float h, const char* crown, const char* crownDark);
// A string of triangular pennants hanging between two points.
std::string bunting(float x0, float y0, float x1, float y1, int count, float sag);
// A scattering of small confetti shapes over a rectangle (deterministic by seed).
std::string confetti(float x0, float y0, float x1, float y1, int count, unsigned seed, float opacity);

}  // namespace assetgen::style
