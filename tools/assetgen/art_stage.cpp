// The dance stage: a night-blue wall with curtains and stars, a screen and a DJ booth at the back,
// a tiled dance floor whose tiles light up frame by frame, and speaker cabinets.
#include <cmath>

#include "art_style.h"

namespace assetgen {

namespace {

using namespace style;
constexpr float kPi = 3.14159265358979f;
const char* const kTileColours[] = {kPink, kLilac, kBlue, kMint, kYellow, kOrange};

std::string star(float x, float y, float r, const char* fill, float opacity) {
  std::string d;
  for (int k = 0; k < 8; ++k) {
    float a = -kPi / 2 + k * kPi / 4, rr = k % 2 ? r * 0.3f : r;
    d += fmt("%s%g %g ", k ? "L" : "M", x + std::cos(a) * rr, y + std::sin(a) * rr);
  }
  return fmt("<path d=\"%sZ\" fill=\"%s\" opacity=\"%g\"/>", d.c_str(), fill, opacity);
}

void pWall(Art& a) {
  std::string defs = vGradient("night", kNight, kNightLight);
  std::string b = "<rect width=\"1024\" height=\"768\" fill=\"url(#night)\"/>";
  for (int i = 0; i < 40; ++i) {
    unsigned h = unsigned(i) * 2654435761u;
    b += star(float(h % 1000) + 12, float((h >> 10) % 430) + 20, 4 + float((h >> 20) % 6), kWhite, 0.35f + float((h >> 5) % 5) / 10);
  }
  // Curtains drawn back at both sides, with a pelmet of scallops.
  for (float s : {-1.0f, 1.0f}) {
    float x = s < 0 ? 0 : 1024;
    b += fmt("<path d=\"M%g 0 L%g 0 Q%g 360 %g 768 L%g 768 Z\" fill=\"%s\"/>", x, x - s * 170, x - s * 60, x - s * 120, x, kPinkDark);
    for (int f = 1; f < 4; ++f)
      b += fmt("<path d=\"M%g 0 Q%g 380 %g 768\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" opacity=\"0.6\"/>", x - s * 42 * f, x - s * 20 * f,
               x - s * 30 * f, kPink);
  }
  for (int i = 0; i < 11; ++i) b += fmt("<circle cx=\"%g\" cy=\"10\" r=\"52\" fill=\"%s\"/>", i * 102.4f, kPinkDark);
  drawDesign(a.c, 1024, 768, b, defs);
}

// The screen behind the booth (900 x 330): a glowing panel of hearts and notes.
void pScreen(Art& a) {
  std::string b = fmt("<rect x=\"10\" y=\"10\" width=\"880\" height=\"310\" rx=\"40\" fill=\"%s\"/>", kLilacDark);
  b += fmt("<rect x=\"30\" y=\"30\" width=\"840\" height=\"270\" rx=\"28\" fill=\"%s\"/>", kNightLight);
  for (int i = 0; i < 9; ++i) {
    float x = 90 + i * 90.0f, y = 100 + (i % 2) * 110.0f;
    if (i % 3 == 0)
      b += fmt("<path d=\"M%g %g c-14 -20 -40 -6 -26 14 l26 24 l26 -24 c14 -20 -12 -34 -26 -14 Z\" fill=\"%s\" opacity=\"0.8\"/>", x, y, kPink);
    else
      b += fmt("<g fill=\"%s\" opacity=\"0.8\"><ellipse cx=\"%g\" cy=\"%g\" rx=\"13\" ry=\"10\"/><rect x=\"%g\" y=\"%g\" width=\"6\" height=\"50\"/>"
               "<path d=\"M%g %g q20 8 22 30 q-6 -14 -22 -16 Z\"/></g>",
               i % 3 == 1 ? kYellow : kMint, x, y + 40, x + 7, y - 8, x + 13, y - 8);
  }
  drawDesign(a.c, 900, 330, b);
}

// The DJ booth (400 x 260) with two turntables, and its front panel (400 x 120).
void pBooth(Art& a) {
  std::string b = fmt("<rect x=\"10\" y=\"60\" width=\"380\" height=\"190\" rx=\"24\" fill=\"%s\"/>", kInk);
  b += fmt("<rect x=\"0\" y=\"50\" width=\"400\" height=\"30\" rx=\"15\" fill=\"%s\"/>", kLilacDark);
  for (float x : {110.0f, 290.0f})
    b += fmt("<ellipse cx=\"%g\" cy=\"52\" rx=\"70\" ry=\"22\" fill=\"%s\"/><ellipse cx=\"%g\" cy=\"50\" rx=\"24\" ry=\"8\" fill=\"%s\"/>", x, kNight, x,
             kPink);
  drawDesign(a.c, 400, 260, b);
}
void pBoothFront(Art& a) {
  std::string b = fmt("<rect x=\"6\" y=\"6\" width=\"388\" height=\"108\" rx=\"22\" fill=\"%s\"/>", kLilacDark);
  for (int i = 0; i < 5; ++i) b += fmt("<rect x=\"%d\" y=\"24\" width=\"52\" height=\"72\" rx=\"14\" fill=\"%s\"/>", 30 + 72 * i, kTileColours[i]);
  drawDesign(a.c, 400, 120, b);
}

// The dance floor (900 x 300) in perspective: 3 rows of 8 tiles. Argument 0 draws every tile dim;
// a frame number draws only the tiles lit in that frame, bright, over the floor.
void pFloor(Art& a) {
  const int rows = 3, cols = 8;
  std::string b;
  if (a.arg == 0) b += "<path d=\"M120 0 L780 0 L900 300 L0 300 Z\" fill=\"#3b2f63\"/>";
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      float y0 = 8 + r * 98.0f, y1 = y0 + 90;
      auto xAt = [&](float y, float t) {
        float half = 330 + 120 * y / 300;
        return 450 - half + 2 * half * t;
      };
      float t0 = (c + 0.06f) / cols, t1 = (c + 0.94f) / cols;
      std::string quad = fmt("M%g %g L%g %g L%g %g L%g %g Z", xAt(y0, t0), y0, xAt(y0, t1), y0, xAt(y1, t1), y1, xAt(y1, t0), y1);
      const char* colour = kTileColours[(r * 3 + c) % 6];
      if (a.arg == 0) {
        b += fmt("<path d=\"%s\" fill=\"%s\" opacity=\"0.45\"/>", quad.c_str(), colour);
      } else if (((r * cols + c) * 7 + a.arg * 5) % 6 < 2) {
        b += fmt("<path d=\"%s\" fill=\"%s\"/>", quad.c_str(), colour);
        b += fmt("<path d=\"%s\" fill=\"%s\" opacity=\"0.35\" transform=\"translate(0 -4)\"/>", quad.c_str(), kWhite);
      }
    }
  drawDesign(a.c, 900, 300, b);
}

// The stage's front below the floor (1024 x 472): a dark riser with a glowing rim and steps.
void pRiser(Art& a) {
  std::string b = fmt("<rect x=\"0\" y=\"0\" width=\"1024\" height=\"472\" fill=\"%s\"/>", kNight);
  b += fmt("<rect x=\"0\" y=\"0\" width=\"1024\" height=\"18\" fill=\"%s\"/>", kPink);
  for (int i = 0; i < 3; ++i) b += fmt("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"10\" rx=\"5\" fill=\"%s\"/>", 60 + 40 * i, 120 + 110 * i, 904 - 80 * i, kLilacDark);
  for (int i = 0; i < 16; ++i) b += fmt("<circle cx=\"%g\" cy=\"9\" r=\"5\" fill=\"%s\"/>", 32 + i * 64.0f, kYellow);
  drawDesign(a.c, 1024, 472, b);
}

// A speaker cabinet; its cones are sprites of their own (the body keeps dark sockets for them).
void pCabinet(Art& a) {
  float W = a.W, H = a.H, r = std::min(W, H) * 0.16f;
  std::string b = fmt("<rect x=\"2\" y=\"2\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W - 4, H - 4, r, kLilacDark);
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W * 0.06f, H * 0.04f, W * 0.88f, H * 0.92f, r * 0.8f, kInk);
  drawDesign(a.c, W, H, b);
}
// A cone: rings round a dome.
void pCone(Art& a) {
  float c = a.W / 2, r = a.W * 0.47f;
  std::string b = fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", c, c, r, kNight);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\"/>", c, c, r * 0.86f, kPink, r * 0.1f);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", c, c, r * 0.55f, kNightLight);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", c, c, r * 0.25f, kLilac);
  drawDesign(a.c, a.W, a.H, b);
}

// A light column at the stage's side (80 x 300): a rounded post studded with bulbs.
void pPillar(Art& a) {
  std::string c = hexOf(a.col), dark = hexOf(a.col.darker(0.3f));
  std::string b = fmt("<rect x=\"8\" y=\"2\" width=\"64\" height=\"296\" rx=\"32\" fill=\"%s\"/><rect x=\"18\" y=\"12\" width=\"44\" height=\"276\" rx=\"22\" fill=\"%s\"/>",
                      dark.c_str(), c.c_str());
  for (int i = 0; i < 6; ++i) b += fmt("<circle cx=\"40\" cy=\"%d\" r=\"10\" fill=\"%s\"/><circle cx=\"37\" cy=\"%d\" r=\"4\" fill=\"%s\"/>", 40 + 44 * i, kYellow, 37 + 44 * i, kWhite);
  drawDesign(a.c, 80, 300, b);
}

// The stage's marquee (1300 x 850, centred on the screen, so only a band 41..85 from the top and the
// bottom shows): argument 0 the band, 9 its gold trim (drawn in front), 1 and 2 the bulbs, every
// other one lit in turn.
void pMarquee(Art& a) {
  const float W = 1300, H = 850, band0 = 41, band1 = 88;
  std::string b;
  auto bands = [&](const std::string& draw) {
    return draw + fmt("<g transform=\"translate(0 %g) scale(1 -1)\">%s</g>", H, draw.c_str());
  };
  if (a.arg == 0) {
    b = bands(fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\" fill=\"%s\"/>", W, band1, kLilacDark) +
              fmt("<rect x=\"0\" y=\"%g\" width=\"%g\" height=\"6\" fill=\"%s\"/>", band1 - 6, W, kPink));
  } else if (a.arg == 9) {
    b = bands(fmt("<rect x=\"0\" y=\"%g\" width=\"%g\" height=\"5\" fill=\"%s\"/><rect x=\"0\" y=\"%g\" width=\"%g\" height=\"5\" fill=\"%s\"/>", band0,
                  W, kYellow, band1 - 11, W, kYellow));
  } else {
    std::string row;
    for (int i = 0; i < 28; ++i) {
      float x = 130 + i * 40.0f;
      bool lit = (i + a.arg) % 2 == 0;
      if (lit) row += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"14\" fill=\"%s\" opacity=\"0.45\"/>", x, (band0 + band1) / 2, kSunGlow);
      row += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"8\" fill=\"%s\"/>", x, (band0 + band1) / 2, lit ? kSunGlow : kPinkDark);
    }
    b = bands(row);
  }
  drawDesign(a.c, W, H, b);
}

}  // namespace

const PainterSet kStagePainters{{
    {"stage-wall", pWall},     {"stage-screen", pScreen},   {"stage-booth", pBooth}, {"stage-booth-front", pBoothFront},
    {"stage-floor", pFloor},   {"stage-riser", pRiser},     {"stage-cabinet", pCabinet}, {"stage-cone", pCone},
    {"stage-pillar", pPillar}, {"stage-marquee", pMarquee},
}};

}  // namespace assetgen
