// Backgrounds: the start and main screens, the menus, the salon, the kitchen, the seaside and the
// dance stage, as flat illustrations in the one palette. Full-screen layers that lie over others
// (the kitchen wall, the counter, the sea) leave transparent what must show through.
#include <cmath>

#include "art_style.h"
#include "vector_art.h"

namespace assetgen {

namespace {

using namespace style;
constexpr float kPi = 3.14159265358979f;

std::string rect(float x, float y, float w, float h, const std::string& fill, float rx = 0) {
  return fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", x, y, w, h, rx, fill.c_str());
}
std::string circ(float x, float y, float r, const std::string& fill, float opacity = 1) {
  return fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" opacity=\"%g\"/>", x, y, r, fill.c_str(), opacity);
}

// A rolling hill line across the width at height y, filled down to the bottom.
std::string hills(float W, float H, float y, float amp, float waves, float phase, const char* fill) {
  std::string d = fmt("M0 %g", H);
  for (int i = 0; i <= 32; ++i) {
    float x = W * i / 32;
    d += fmt(" L%g %g", x, y - amp * std::sin(phase + waves * 2 * kPi * i / 32));
  }
  return fmt("<path d=\"%s L%g %g Z\" fill=\"%s\"/>", d.c_str(), W, H, fill);
}

std::string sun(float x, float y, float r) {
  std::string rays;
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6;
    rays += fmt("<path d=\"M%g %g L%g %g L%g %g Z\" fill=\"%s\"/>", x + std::cos(a - 0.12f) * r * 1.2f,
                y + std::sin(a - 0.12f) * r * 1.2f, x + std::cos(a) * r * 1.65f, y + std::sin(a) * r * 1.65f,
                x + std::cos(a + 0.12f) * r * 1.2f, y + std::sin(a + 0.12f) * r * 1.2f, kSunGlow);
  }
  return rays + circ(x, y, r * 1.12f, kSunGlow) + circ(x, y, r, kSun);
}

std::string sky(float W, float H) {
  return rect(0, 0, W, H, "url(#sky)");
}
const std::string kSkyDefs = vGradient("sky", kSkyTop, kSky);

std::string flowerRow(float x0, float x1, float y, int n, unsigned seed) {
  const char* petals[] = {kPink, kWhite, kYellow, kLilac, kOrange};
  std::string s;
  for (int i = 0; i < n; ++i) {
    unsigned h = (seed + i) * 2654435761u;
    float x = x0 + (x1 - x0) * (i + 0.5f) / n + float(h % 23) - 11, yy = y + float((h >> 8) % 30);
    s += fmt("<path d=\"M%g %g q-2 12 0 22\" stroke=\"%s\" stroke-width=\"3\" fill=\"none\"/>", x, yy, kGrassDark);
    s += flower(x, yy, 9 + float((h >> 4) % 5), petals[(h >> 12) % 5]);
  }
  return s;
}

// ---- the start screen: a rainbow over green hills, room at the top for the title and at the
// bottom for the progress bar ----
void pStart(Art& a) {
  float W = 1024, H = 768;
  std::string b = sky(W, H) + sun(120, 130, 52);
  const char* bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, kLilac};
  for (int i = 0; i < 6; ++i)
    b += fmt("<path d=\"M%g 560 A%g %g 0 0 1 %g 560\" fill=\"none\" stroke=\"%s\" stroke-width=\"22\" opacity=\"0.9\"/>",
             512 - 360 + i * 21.0f, 360 - i * 21.0f, 360 - i * 21.0f, 512 + 360 - i * 21.0f, bands[i]);
  b += cloud(160, 580, 70) + cloud(870, 580, 74) + cloud(830, 170, 40, kCloud, 0.9f) + cloud(300, 260, 32, kCloud, 0.8f);
  b += hills(W, H, 560, 22, 1.5f, 0.5f, kGrassFar) + hills(W, H, 640, 18, 2.2f, 2.0f, kGrass);
  b += hills(W, H, 715, 14, 1.2f, 4.0f, kGrassDark);
  b += roundTree(60, 650, 210, kGrass, kGrassDark) + roundTree(965, 660, 180, kGrass, kGrassDark);
  b += flowerRow(120, 900, 700, 14, 3);
  drawDesign(a.c, W, H, b, kSkyDefs);
}

// ---- the main screen: a garden before a pink cottage; the girl stands left of the middle ----
void pMain(Art& a) {
  float W = 1024, H = 768;
  std::string b = sky(W, H) + sun(90, 90, 44) + cloud(330, 120, 46) + cloud(560, 70, 30, kCloud, 0.85f);
  b += hills(W, H, 470, 20, 1.2f, 1.0f, kGrassFar);
  // The cottage.
  b += rect(640, 300, 330, 300, kPinkLight, 8) + fmt("<path d=\"M610 316 L805 170 L1000 316 Z\" fill=\"%s\"/>", kPinkDark);
  b += rect(900, 190, 40, 90, kRedDark, 4) + rect(890, 182, 60, 18, kRed, 6);
  b += rect(770, 430, 80, 170, kWood, 40) + circ(835, 520, 6, kYellow);
  for (float wx : {675.0f, 880.0f}) {
    b += rect(wx, 360, 70, 70, kWhite, 10) + rect(wx + 6, 366, 58, 58, kSky, 6);
    b += rect(wx + 33, 366, 4, 58, kWhite) + rect(wx + 6, 393, 58, 4, kWhite);
    b += rect(wx - 6, 428, 82, 14, kPink, 7) + flower(wx + 12, 428, 8, kRed) + flower(wx + 58, 428, 8, kYellow);
  }
  b += circ(805, 260, 26, kWhite) + circ(805, 260, 19, kSky);
  // Trees and the lawn.
  b += roundTree(560, 560, 260, kGrass, kGrassDark) + roundTree(70, 560, 300, kGrass, kGrassDark);
  b += hills(W, H, 575, 6, 1.0f, 0.0f, kGrass);
  // A picket fence behind the girl.
  for (int i = 0; i < 22; ++i) {
    float x = 8 + i * 30.0f;
    if (x > 600) break;
    b += fmt("<path d=\"M%g 600 L%g 532 L%g 520 L%g 532 L%g 600 Z\" fill=\"%s\"/>", x, x, x + 10, x + 20, x + 20, kWhite);
  }
  b += rect(0, 548, 620, 10, kWhite, 4) + rect(0, 575, 620, 10, kWhite, 4);
  b += hills(W, H, 640, 8, 1.6f, 1.0f, kGrassDark) + hills(W, H, 690, 6, 2.0f, 3.0f, kGrass);
  b += flowerRow(20, 1000, 655, 16, 11);
  // A path to the door.
  b += fmt("<path d=\"M770 600 L850 600 L930 768 L700 768 Z\" fill=\"%s\"/>", kSand);
  drawDesign(a.c, W, H, b, kSkyDefs);
}

// ---- the activity and sub-level selections: a playroom wall with bunting over a floor ----
void pMenu(Art& a) {
  float W = 1024, H = 768;
  std::string b = rect(0, 0, W, H, kLilacLight);
  for (int i = 0; i < 16; ++i) b += rect(i * 64.0f + 16, 0, 32, 640, kWhite, 0) ;
  b = "<g>" + b + "</g>";
  b += "<g opacity=\"0.35\">" + rect(0, 0, W, 640, kLilacLight) + "</g>";
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 9; ++c) {
      float x = 60 + c * 115.0f + (r % 2) * 57, y = 150 + r * 90.0f;
      b += fmt("<path d=\"M%g %g c-10 -14 -28 -4 -18 10 l18 16 l18 -16 c10 -14 -8 -24 -18 -10 Z\" fill=\"%s\" opacity=\"0.35\"/>", x, y,
               r % 2 ? kPink : kLilac);
    }
  b += bunting(-10, 14, 300, 30, 6, 26) + bunting(724, 30, 1034, 14, 6, 26);
  b += rect(0, 630, W, 14, kWhite) + rect(0, 644, W, 124, kWoodLight);
  for (int i = 0; i < 9; ++i) b += rect(i * 128.0f, 644, 3, 124, kWood);
  b += fmt("<ellipse cx=\"512\" cy=\"712\" rx=\"380\" ry=\"44\" fill=\"%s\"/><ellipse cx=\"512\" cy=\"712\" rx=\"330\" ry=\"32\" fill=\"%s\"/>",
           kPink, kPinkLight);
  drawDesign(a.c, W, H, b);
}

// ---- the seaside: sky over a sandy beach; the sea frames lie across the horizon ----
constexpr float kHorizon = 322, kShore = 476;

void pBeach(Art& a) {
  float W = 1024, H = 768;
  std::string b = sky(W, H) + sun(880, 90, 46);
  b += fmt("<path d=\"M0 %g Q260 %g 520 %g T1024 %g L1024 768 L0 768 Z\" fill=\"%s\"/>", kShore - 30, kShore - 50, kShore - 24,
           kShore - 36, kSand);
  b += fmt("<path d=\"M0 620 Q300 590 600 630 T1024 610 L1024 768 L0 768 Z\" fill=\"%s\" opacity=\"0.6\"/>", kSandDark);
  // Shells and pebbles.
  for (int i = 0; i < 14; ++i) {
    float x = 40 + i * 73.0f + (i % 3) * 17, y = 540 + (i * 37 % 190);
    b += i % 2 ? fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"9\" ry=\"6\" fill=\"%s\"/>", x, y, kSandDark)
               : fmt("<path d=\"M%g %g a11 11 0 0 1 22 0 Z\" fill=\"%s\"/>", x, y, kPinkLight);
  }
  drawDesign(a.c, W, H, b, kSkyDefs);
}

// The sea band, its crests and sparkles moving with the frame (16 frames make one loop).
std::string seaBand(float W, int frame, float top, float bottom, bool shore) {
  float ph = float((frame - 1) % 16) / 16.0f;
  std::string b = fmt("<rect x=\"0\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"url(#sea)\"/>", top, W, bottom - top);
  b += fmt("<rect x=\"0\" y=\"%g\" width=\"%g\" height=\"6\" fill=\"%s\"/>", top, W, kSeaDeep);
  for (int row = 0; row < 4; ++row) {
    float y = top + 22 + row * (bottom - top - 50) / 4, step = 90 + row * 30.0f, len = 26 + row * 10.0f;
    float shift = std::fmod(ph * step * (row % 2 ? -1 : 1) + row * 37, step);
    for (float x = -step + shift; x < W + step; x += step)
      b += fmt("<path d=\"M%g %g q%g -8 %g 0\" stroke=\"%s\" stroke-width=\"%g\" fill=\"none\" stroke-linecap=\"round\" opacity=\"0.8\"/>", x, y,
               len / 2, len, kFoam, 3.0f + row);
  }
  for (int i = 0; i < 10; ++i) {
    float x = std::fmod(97.0f * i + 211 * ph + i * i * 13, W), y = top + 14 + float((i * 29) % int(bottom - top - 40));
    float tw = 0.5f + 0.5f * std::sin(2 * kPi * (ph * 2 + i * 0.37f));
    b += fmt("<path d=\"M%g %g l3 -9 l3 9 l9 3 l-9 3 l-3 9 l-3 -9 l-9 -3 Z\" fill=\"%s\" opacity=\"%g\"/>", x, y, kWhite, 0.2f + 0.7f * tw);
  }
  if (shore) {  // the foam line on the sand breathes in and out
    float reach = 8 * std::sin(2 * kPi * ph);
    std::string d = fmt("M0 %g", bottom - 10);
    for (int i = 0; i <= 32; ++i)
      d += fmt(" L%g %g", W * i / 32, bottom + reach + 8 * std::sin(i * 1.3f + 2 * kPi * ph));
    b += fmt("<path d=\"%s L%g %g L0 %g Z\" fill=\"%s\"/>", d.c_str(), W, bottom - 14, bottom - 14, kFoam);
  }
  return b;
}
const std::string kSeaDefs = vGradient("sea", kSea, kSeaDeep);

void pBeachSea(Art& a) { drawDesign(a.c, 1024, 768, seaBand(1024, a.arg, kHorizon, kShore, true), kSeaDefs); }

// The kitchen window's sea: the same band, higher and narrower, behind the wall.
void pKitchenSea(Art& a) {
  std::string b = seaBand(1024, a.arg, 300, 470, false);
  b += fmt("<path d=\"M560 300 Q640 240 720 300 Z\" fill=\"%s\"/>", kGrassDark);  // a little island
  b += fmt("<path d=\"M600 300 Q640 262 690 300 Z\" fill=\"%s\"/>", kGrass);
  drawDesign(a.c, 1024, 768, b, kSeaDefs);
}

void pSky(Art& a) {
  drawDesign(a.c, 1024, 768, sky(1024, 768) + sun(300, 110, 40) + cloud(760, 180, 30, kCloud, 0.7f), kSkyDefs);
}

// A palm tree at the left edge of a full-screen layer.
void pPalm(Art& a) {
  std::string b = fmt("<path d=\"M70 700 C90 560 70 420 120 260 L150 268 C110 420 130 560 118 700 Z\" fill=\"%s\"/>", kWoodDark);
  for (int i = 0; i < 7; ++i) b += fmt("<path d=\"M%g %g l34 8\" stroke=\"%s\" stroke-width=\"4\"/>", 86 + i * 4.0f, 660 - i * 58.0f, kWood);
  const float ang[] = {-160, -120, -75, -30, 10, 40};
  for (float deg : ang) {
    float r = deg * kPi / 180;
    float ex = 135 + std::cos(r) * 190, ey = 262 + std::sin(r) * 120 + 60;
    b += fmt("<path d=\"M135 262 Q%g %g %g %g Q%g %g 135 262 Z\" fill=\"%s\"/>", 135 + std::cos(r - 0.4f) * 130,
             262 + std::sin(r - 0.4f) * 130 - 30, ex, ey, 135 + std::cos(r + 0.3f) * 100, 262 + std::sin(r + 0.3f) * 100 + 10,
             deg < -60 ? kGrassDark : kGreen);
  }
  b += circ(125, 285, 16, kWoodDark) + circ(150, 290, 15, kWood) + circ(138, 305, 14, kWoodDark);
  b += fmt("<ellipse cx=\"100\" cy=\"702\" rx=\"70\" ry=\"14\" fill=\"%s\" opacity=\"0.6\"/>", kSandDark);
  drawDesign(a.c, 1024, 768, b);
}

// ---- the kitchen: a tiled wall round a window on the sea, and the counter ----
void pKitchenWall(Art& a) {
  std::string win = "<rect x=\"200\" y=\"70\" width=\"624\" height=\"440\" rx=\"30\"/>";
  std::string b = fmt("<mask id=\"win\"><rect width=\"1024\" height=\"768\" fill=\"white\"/>%s</mask>", win.c_str());
  std::string wall = rect(0, 0, 1024, 768, kCream);
  for (int y = 0; y < 768; y += 48)
    for (int x = (y / 48 % 2) * 24; x < 1024; x += 48) wall += rect(float(x) + 2, float(y) + 2, 44, 44, kWhite, 6);
  wall += rect(0, 0, 1024, 40, kMint);
  // Shelves with jars at both sides.
  for (float sx : {20.0f, 858.0f}) {
    for (float sy : {200.0f, 360.0f}) {
      wall += rect(sx, sy, 146, 12, kWoodDark, 4);
      wall += rect(sx + 14, sy - 54, 36, 54, kPinkLight, 8) + rect(sx + 14, sy - 62, 36, 12, kPink, 4);
      wall += rect(sx + 60, sy - 70, 30, 70, kYellow, 8) + rect(sx + 62, sy - 78, 26, 10, kOrange, 4);
      wall += circ(sx + 118, sy - 24, 24, kMint) + rect(sx + 110, sy - 56, 16, 12, kMintDark, 3);
    }
  }
  // Window frame, curtains and a plant on the sill.
  wall += fmt("<rect x=\"188\" y=\"58\" width=\"648\" height=\"464\" rx=\"38\" fill=\"%s\"/>", kWhite);
  b += fmt("<g mask=\"url(#win)\">%s</g>", wall.c_str());
  b += fmt("<rect x=\"508\" y=\"70\" width=\"8\" height=\"440\" fill=\"%s\"/>", kWhite);
  for (float s : {-1.0f, 1.0f}) {
    float x = s < 0 ? 170 : 854;
    b += fmt("<path d=\"M%g 40 Q%g 260 %g 520 L%g 520 Q%g 260 %g 40 Z\" fill=\"%s\"/>", x, x + s * 40 * -1 + s * 60, x + s * 10,
             x + s * -90, x + s * -40, x + s * -80, kPink);
    b += fmt("<path d=\"M%g 40 Q%g 260 %g 520\" stroke=\"%s\" stroke-width=\"6\" fill=\"none\"/>", x - s * 40, x - s * 30, x - s * 40,
             kPinkDark);
  }
  b += rect(150, 30, 724, 26, kPinkDark, 13);
  for (int i = 0; i < 12; ++i) b += circ(175 + i * 61.0f, 56, 14, kPink);
  drawDesign(a.c, 1024, 768, b);
}

void counter(Art& a, const char* top, const char* front, const char* edge) {
  std::string b = rect(0, 462, 1024, 306, front) + rect(0, 452, 1024, 30, top, 10) + rect(0, 478, 1024, 8, edge);
  for (int i = 0; i < 4; ++i) {
    float x = 20 + i * 256.0f;
    b += rect(x, 506, 216, 240, top, 16) + rect(x + 10, 516, 196, 220, front, 12);
    b += rect(x + 88, 530, 40, 10, edge, 5);
  }
  drawDesign(a.c, 1024, 768, b);
}
void pCounter(Art& a) { counter(a, kWoodLight, kWood, kWoodDark); }
void pCounterMint(Art& a) { counter(a, kMint, kMintDark, "#3aa383"); }

// ---- the salon: a pink room with a round mirror, shelves and a lamp; the table in front ----
void pSalonRoom(Art& a) {
  std::string b = rect(0, 0, 1024, 768, kPinkLight);
  for (int i = 0; i < 17; ++i) b += rect(i * 64.0f, 0, 22, 768, kPinkPale);
  b += rect(0, 560, 1024, 208, kLilac) + rect(0, 552, 1024, 14, kWhite);
  b += fmt("<circle cx=\"512\" cy=\"300\" r=\"250\" fill=\"%s\"/><circle cx=\"512\" cy=\"300\" r=\"226\" fill=\"%s\"/>", kYellow, "#d8f3ff");
  b += fmt("<path d=\"M380 170 L440 130 L330 310 L300 320 Z\" fill=\"%s\" opacity=\"0.7\"/>", kWhite);
  for (float sx : {30.0f, 844.0f}) {
    for (float sy : {220.0f, 380.0f}) {
      b += rect(sx, sy, 150, 12, kWhite, 5);
      b += rect(sx + 12, sy - 60, 28, 60, kLilac, 8) + circ(sx + 26, sy - 66, 9, kLilacDark);
      b += rect(sx + 56, sy - 44, 34, 44, kMint, 10) + rect(sx + 66, sy - 54, 14, 12, kMintDark, 3);
      b += rect(sx + 104, sy - 70, 22, 70, kPink, 8) + rect(sx + 104, sy - 80, 22, 14, kPinkDark, 4);
    }
  }
  for (float lx : {110.0f, 914.0f}) {
    b += rect(lx - 3, 0, 6, 60, kInk) + fmt("<path d=\"M%g 60 L%g 60 L%g 110 L%g 110 Z\" fill=\"%s\"/>", lx - 22, lx + 22, lx + 42, lx - 42, kYellow);
  }
  b += fmt("<path d=\"M60 560 q-30 -80 30 -150 q10 70 -10 150 Z\" fill=\"%s\"/><path d=\"M70 560 q40 -70 100 -90 q-30 60 -80 90 Z\" fill=\"%s\"/>",
           kGrassDark, kGreen);
  b += rect(40, 540, 90, 60, kOrange, 14);
  drawDesign(a.c, 1024, 768, b);
}

// The salon table: a white top with a pink front across the lower third.
void pSalonTable(Art& a) {
  std::string b = rect(-20, 506, 1064, 40, kWhite, 20) + rect(0, 530, 1024, 238, kPink);
  for (int i = 0; i < 8; ++i) b += rect(i * 128.0f + 20, 560, 88, 180, kPinkDark, 18);
  for (int i = 0; i < 8; ++i) b += rect(i * 128.0f + 28, 568, 72, 164, kPinkLight, 14);
  drawDesign(a.c, 1024, 768, b);
}


// ---- pop-up cards ----
// A rounded card with a white rim and a soft pattern of dots; `inset` leaves the rim.
std::string card(float W, float H, const Colour& col, float radius) {
  std::string main = hexOf(col), light = hexOf(col.lighter(0.55f)), dark = hexOf(col.darker(0.25f));
  std::string b = fmt("<rect x=\"6\" y=\"14\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W - 12, H - 20, radius, dark.c_str());
  b += fmt("<rect x=\"6\" y=\"6\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W - 12, H - 20, radius, kWhite);
  b += fmt("<rect x=\"22\" y=\"22\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W - 44, H - 52, radius * 0.75f, light.c_str());
  b += fmt("<clipPath id=\"card\"><rect x=\"22\" y=\"22\" width=\"%g\" height=\"%g\" rx=\"%g\"/></clipPath><g clip-path=\"url(#card)\">", W - 44,
           H - 52, radius * 0.75f);
  for (float y = 40; y < H; y += 56)
    for (float x = 40 + (int(y) / 56 % 2) * 28; x < W; x += 56) b += circ(x, y, 6, main, 0.25f);
  return b + "</g>";
}

// "popup-card": a plain pop-up card for what the scene lays on it.
void pPopupCard(Art& a) { drawDesign(a.c, a.W, a.H, card(a.W, a.H, a.col, std::min(a.W, a.H) * 0.09f)); }

// "popup-games": the more-games pop-up's backdrop: a card of game pictures.
void pPopupGames(Art& a) {
  drawDesign(a.c, a.W, a.H, card(a.W, a.H, a.col, 60));
  const char* games[] = {"teddy-bear", "puzzle-piece", "kite", "artist-palette", "soccer-ball", "rocket", "unicorn", "video-game"};
  for (int i = 0; i < 8; ++i) {
    float x = 150 + (i % 4) * 190.0f, y = 230 + (i / 4) * 190.0f;
    std::string tile = fmt("<rect x=\"%g\" y=\"%g\" width=\"150\" height=\"150\" rx=\"30\" fill=\"%s\"/>", x - 75, y - 75, kWhite);
    drawDesign(a.c, a.W, a.H, tile);
    drawEmojiFitted(a.c, games[i], x - 55, y - 55, 110, 110);
  }
}

// "popup-question": the more-games question: a speech bubble with a game pad and a question mark.
void pPopupQuestion(Art& a) {
  std::string b = fmt("<rect x=\"40\" y=\"8\" width=\"%g\" height=\"%g\" rx=\"50\" fill=\"%s\"/>", a.W - 80, a.H - 40, kWhite);
  b += fmt("<path d=\"M%g %g L%g %g L%g %g Z\" fill=\"%s\"/>", a.W / 2 - 30, a.H - 34, a.W / 2 + 10, a.H - 34, a.W / 2 - 40, a.H - 4, kWhite);
  drawDesign(a.c, a.W, a.H, b);
  float s = a.H * 0.62f;
  drawEmojiFitted(a.c, "video-game", a.W / 2 - s * 1.1f, a.H * 0.12f, s, s);
  drawEmojiFitted(a.c, "red-question-mark", a.W / 2 + s * 0.15f, a.H * 0.12f, s * 0.9f, s);
}

// "popup-reward": the reward pop-up: watch a short video to unlock the item: a film and a gift.
void pPopupReward(Art& a) {
  drawDesign(a.c, a.W, a.H, card(a.W, a.H, a.col, 40));
  float s = a.H * 0.42f;
  drawEmojiFitted(a.c, "clapper-board", a.W / 2 - s * 1.05f, a.H * 0.12f, s, s);
  drawEmojiFitted(a.c, "wrapped-gift", a.W / 2 + s * 0.05f, a.H * 0.12f, s, s);
}

// "popup-lobster:N": the zoomed look at a lobster clinging to the skin. Image 1 holds on with both
// claws, image 2 has let go with one, image 3 with both and lifts off. The lobster's eye is a
// sprite of its own at (684, 213) of this picture; the claws pinch where the player taps
// (x 338..638, y 400..500).
void pPopupLobster(Art& a) {
  const float W = 860, H = 560;
  std::string b = card(W, H, Colour::hex("f0d0c0"), 50);
  b += fmt("<ellipse cx=\"470\" cy=\"470\" rx=\"330\" ry=\"60\" fill=\"%s\"/>", kSkinShade);
  b += fmt("<ellipse cx=\"470\" cy=\"470\" rx=\"150\" ry=\"26\" fill=\"%s\" opacity=\"0.6\"/>", kBlush);
  const int stage = std::max(1, std::min(3, a.arg));
  float lift = stage == 3 ? -40 : 0;
  std::string g = fmt("<g transform=\"translate(0 %g)\">", lift);
  // Antennae, tail, legs, body and head.
  g += fmt("<path d=\"M720 200 Q770 100 812 60 M735 205 Q800 140 826 120\" fill=\"none\" stroke=\"%s\" stroke-width=\"7\" stroke-linecap=\"round\"/>", kRedDark);
  for (int i = 0; i < 5; ++i)
    g += fmt("<rect x=\"%g\" y=\"%g\" width=\"72\" height=\"%g\" rx=\"24\" fill=\"%s\"/>", 200 + i * 56.0f, 200 - i * 4.0f, 80 + i * 8.0f,
             i % 2 ? kRed : "#e8474f");
  g += fmt("<path d=\"M210 236 L130 180 Q110 240 130 300 Z\" fill=\"%s\"/>", kRedDark);
  for (int i = 0; i < 4; ++i)
    g += fmt("<path d=\"M%g 320 L%g 378\" stroke=\"%s\" stroke-width=\"10\" stroke-linecap=\"round\"/>", 470 + i * 45.0f, 455 + i * 48.0f, kRedDark);
  g += fmt("<ellipse cx=\"560\" cy=\"250\" rx=\"160\" ry=\"92\" fill=\"%s\"/>", kRed);
  g += fmt("<path d=\"M640 180 Q760 170 800 220 Q760 270 650 300 Z\" fill=\"%s\"/>", kRed);
  g += fmt("<ellipse cx=\"540\" cy=\"205\" rx=\"90\" ry=\"26\" fill=\"%s\" opacity=\"0.35\"/>", kWhite);
  g += circ(684, 213, 24, kRedDark);
  g += fmt("<path d=\"M700 262 Q730 276 760 258\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", kRedDark);
  // Claws: the arm from the body and a pincer at its end, closed on the skin or open and raised.
  auto claw = [&](float sx, float sy, float ex, float ey, bool open) {
    std::string c = fmt("<path d=\"M%g %g Q%g %g %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"30\" stroke-linecap=\"round\"/>", sx, sy,
                        (sx + ex) / 2 + 30, (sy + ey) / 2, ex, ey, kRed);
    // The pincer: a big rounded claw with a movable finger, pointing down at the skin.
    float turn = open ? 28 : 0;
    c += fmt("<g transform=\"translate(%g %g)\"><ellipse cx=\"0\" cy=\"0\" rx=\"40\" ry=\"30\" fill=\"%s\"/>", ex, ey, kRed);
    c += fmt("<path d=\"M-34 6 Q-44 40 -20 58 Q-16 34 -6 20 Z\" fill=\"%s\"/>", kRed);
    c += fmt("<g transform=\"rotate(%g 22 10)\"><path d=\"M34 6 Q44 40 20 58 Q16 34 6 20 Z\" fill=\"%s\"/></g>", -turn, kRedDark);
    c += fmt("<ellipse cx=\"-10\" cy=\"-10\" rx=\"16\" ry=\"8\" fill=\"%s\" opacity=\"0.35\"/></g>", kWhite);
    return c;
  };
  bool frontOpen = stage >= 2, backOpen = stage >= 3;
  g += claw(520, 320, 440, backOpen ? 360 : 410, backOpen);
  g += claw(650, 320, 590, frontOpen ? 350 : 412, frontOpen);
  b += g + "</g>";
  if (stage == 3)
    for (int i = 0; i < 3; ++i)
      b += fmt("<path d=\"M%g 470 l-12 30 M%g 470 l0 34 M%g 470 l12 30\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", 400 + i * 110.0f,
               420 + i * 110.0f, 440 + i * 110.0f, kWhite);
  drawDesign(a.c, W, H, b);
}

// ---- the dress-up room: a bedroom with a window, a wardrobe and a rug where the girl stands ----
void pBedroom(Art& a) {
  std::string b = rect(0, 0, 1024, 768, kPinkLight);
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 12; ++c) {
      float x = 40 + c * 90.0f + (r % 2) * 45, y = 40 + r * 80.0f;
      b += fmt("<path d=\"M%g %g l4 -12 l4 12 l12 4 l-12 4 l-4 12 l-4 -12 l-12 -4 Z\" fill=\"%s\"/>", x - 4, y - 4, kWhite);
    }
  b += rect(0, 600, 1024, 168, kWoodLight) + rect(0, 592, 1024, 14, kWhite);
  for (int i = 0; i < 8; ++i) b += rect(i * 128.0f + 60, 606, 3, 162, kWood);
  // Window with curtains.
  b += rect(440, 90, 240, 260, kWhite, 24) + rect(456, 106, 208, 228, kSky, 14);
  b += cloud(530, 220, 34) + rect(556, 106, 8, 228, kWhite) + rect(456, 216, 208, 8, kWhite);
  b += fmt("<path d=\"M420 70 Q470 210 440 370 L400 370 L400 70 Z\" fill=\"%s\"/><path d=\"M700 70 Q650 210 680 370 L720 370 L720 70 Z\" fill=\"%s\"/>",
           kLilac, kLilac);
  b += rect(390, 58, 340, 22, kLilacDark, 11);
  // A wardrobe behind the girl's right side and a rug under her.
  b += rect(880, 160, 150, 440, kWhite, 18) + rect(892, 174, 126, 412, kLilacLight, 12) + rect(954, 174, 4, 412, kWhite);
  b += circ(940, 380, 7, kLilacDark) + circ(972, 380, 7, kLilacDark);
  b += fmt("<ellipse cx=\"815\" cy=\"720\" rx=\"200\" ry=\"36\" fill=\"%s\"/><ellipse cx=\"815\" cy=\"720\" rx=\"160\" ry=\"24\" fill=\"%s\"/>", kPink,
           kPinkPale);
  b += rect(720, 280, 130, 12, kWhite, 6);
  drawDesign(a.c, 1024, 768, b);
  drawEmojiFitted(a.c, "teddy-bear", 728, 206, 70, 74);
  drawEmojiFitted(a.c, "potted-plant", 60, 470, 110, 130);
}

// "ui-tray": a tool panel or item slot: a rounded tray with a white rim; "ui-tray:cross" wears the
// doctor's red cross at the top.
void pTray(Art& a) {
  float r = std::min(a.W, a.H) * 0.14f;
  std::string main = hexOf(a.col.lighter(0.35f)), dark = hexOf(a.col.darker(0.2f));
  std::string b = fmt("<rect x=\"3\" y=\"7\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" opacity=\"0.7\"/>", a.W - 6, a.H - 10, r, dark.c_str());
  b += fmt("<rect x=\"3\" y=\"3\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.W - 6, a.H - 10, r, kWhite);
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.W * 0.05f + 3, a.W * 0.05f + 3, a.W * 0.9f - 6,
           a.H - a.W * 0.1f - 10, r * 0.7f, main.c_str());
  if (a.param == "cross") {
    float cx = a.W / 2, cy = a.W * 0.05f + 13, k = 4;
    b += circ(cx, cy, 12, kWhite) + circ(cx, cy, 10, kRed);
    b += rect(cx - k * 1.6f, cy - k / 2, k * 3.2f, k, kWhite, 1) + rect(cx - k / 2, cy - k * 1.6f, k, k * 3.2f, kWhite, 1);
  }
  drawDesign(a.c, a.W, a.H, b);
}

// "bg-cloud": a drifting cloud (the scenes move it), in the backgrounds' flat style.
void pCloud(Art& a) {
  float r = std::min(a.W / 2.7f, a.H * 0.9f / 1.5f);  // the helper is 2.6 r wide and 1.45 r tall
  drawDesign(a.c, a.W, a.H, cloud(a.W / 2, a.H * 0.92f, r));
}

}  // namespace

const PainterSet kScenePainters{{
    {"bg-start", pStart},       {"bg-main", pMain},           {"bg-menu", pMenu},
    {"bg-beach", pBeach},       {"bg-beach-sea", pBeachSea},  {"bg-kitchen-sea", pKitchenSea},
    {"bg-sky", pSky},           {"bg-palm", pPalm},           {"bg-kitchen", pKitchenWall},
    {"bg-counter", pCounter},   {"bg-counter-mint", pCounterMint}, {"bg-salon", pSalonRoom},
    {"bg-salon-table", pSalonTable}, {"popup-card", pPopupCard}, {"popup-games", pPopupGames},
    {"popup-question", pPopupQuestion}, {"popup-reward", pPopupReward}, {"popup-lobster", pPopupLobster},
    {"bg-bedroom", pBedroom}, {"ui-tray", pTray}, {"bg-cloud", pCloud},
}};

}  // namespace assetgen
