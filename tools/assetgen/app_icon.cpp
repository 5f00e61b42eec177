/*
 * Builds the tile, rainbow, clouds and badge as one SVG design, then lays the emoji over it
 * straight on the canvas.
 */
#include "app_icon.h"

#include "art_style.h"
#include "vector_art.h"

namespace assetgen {

using namespace style;

void paintAppIcon(Canvas& c) {
  // Drawn in a 256 x 256 design; the tile keeps a margin as menu icons of the desktop themes do.
  constexpr float D = 256;
  // Left unclosed so that the same shape serves twice, as the filled tile and as the clip outline.
  const std::string tile = "<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"52\"";
  std::string b = tile + " fill=\"url(#tile)\"/><g clip-path=\"url(#inside)\">";
  const char* bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, kLilac};
  for (int i = 0; i < 6; ++i) {
    // Each arc spans twice its radius: the first runs from 30 to 226 with radius 98. Bands step by
    // 11 but are 11.5 wide, so no gaps show.
    const float inset = 30 + i * 11.0f, r = 98 - i * 11.0f;
    b += fmt("<path d=\"M%g 186 A%g %g 0 0 1 %g 186\" fill=\"none\" stroke=\"%s\" stroke-width=\"11.5\"/>", inset, r, r,
             D - inset, bands[i]);
  }
  b += cloud(52, 214, 34) + cloud(204, 214, 34) + "</g>";
  b += fmt("<circle cx=\"128\" cy=\"150\" r=\"66\" fill=\"%s\"/><circle cx=\"128\" cy=\"150\" r=\"58\" fill=\"%s\"/>", kWhite,
           kPinkLight);
  drawDesign(c, D, D, b, vGradient("tile", kSkyTop, kPinkLight) + "<clipPath id=\"inside\">" + tile + "/></clipPath>");
  // Emoji positions are in canvas pixels, so they need scaling: a 512 wide canvas gives 2.
  const float s = float(c.width()) / D;
  drawEmojiFitted(c, "girl", 82 * s, 104 * s, 92 * s, 92 * s);
  drawEmojiFitted(c, "crown", 104 * s, 46 * s, 48 * s, 48 * s);
  drawEmojiFitted(c, "sparkles", 34 * s, 40 * s, 46 * s, 46 * s);
  drawEmojiFitted(c, "sparkling-heart", 178 * s, 42 * s, 42 * s, 42 * s);
}

}  // namespace assetgen
