// The doctor's eye and ear treatments: the tools drawn so that their working end lies where the
// game tests them (the towel's pad on its handle, the dropper's tip, the spray's nozzle, the
// tub's rim, the tweezers' tips), the eye close-ups with the eye where the game's points are, and
// the ear close-up whose canal follows the maze's invisible walls.
#include <cmath>
#include <utility>
#include <vector>

#include "painters.h"

namespace assetgen {

namespace {

const Colour kInkC = Colour::hex("4b3a55");
const Colour kWhiteC = Colour::hex("ffffff");
const Colour kSkinC = Colour::hex("ffd9bf");
const Colour kSkinShadeC = Colour::hex("f4bc9c");
const Colour kWoodC = Colour::hex("e2a86e");
const Colour kSteelC = Colour::hex("c9d2dc");
const Colour kGlassC = Colour::hex("dff3ff");

// ---- tools (picture space, y down) ----

// A scrubbing brush held at its head: the bristles lie in the middle of the picture, where the
// probe rides, the handle rises to the top right.
void pScrubBrush(Art& a) {
  const float cx = a.W / 2, cy = a.H / 2;
  a.c.fill(capsule(cx + 4, cy - 20, a.W - 16, 14, 11), a.col.darker(0.3f));
  a.c.fill(capsule(cx + 4, cy - 20, a.W - 18, 12, 7), a.col);
  Shape head = box(cx, cy, a.W * 0.4f, a.H * 0.1f, 10);
  a.c.fill(head, kWoodC);
  a.c.fill(outline(head, 3), kWoodC.darker(0.35f));
  for (int i = 0; i < 7; ++i) {
    const float x = cx - a.W * 0.33f + a.W * 0.11f * float(i);
    a.c.fill(capsule(x, cy + a.H * 0.09f, x, cy + a.H * 0.2f, 4), Colour::hex("fff5e4"));
  }
}

// A cloth pad on a handle: held in the picture's middle, the pad at the right end works (the
// probe rides 214 right of and 8 below the middle). Frame 3 wipes: the pad squashed and foamy.
void pWiper(Art& a) {
  const float cy = a.H / 2, padX = a.W / 2 + 190, padY = cy + 8;
  a.c.fill(capsule(a.W / 2 - 90, cy, padX - 30, padY, 9), kWoodC.darker(0.25f));
  a.c.fill(capsule(a.W / 2 - 88, cy - 2, padX - 32, padY - 2, 6), kWoodC);
  a.c.fill(capsule(a.W / 2 - 90, cy, a.W / 2 - 20, cy + 1, 13), a.col.darker(0.35f));  // grip
  const bool wiping = a.arg == 3;
  const float rx = wiping ? 50 : 40, ry = wiping ? 52 : 62;
  Shape pad = box(padX, padY, rx, ry, 22);
  a.c.fill(pad, a.col);
  for (int i = -1; i <= 1; ++i) a.c.fill(intersect(pad, box(padX + i * rx * 0.55f, padY, 4, ry)), a.col.lighter(0.35f));
  a.c.fill(outline(pad, 4), a.col.darker(0.3f));
  if (wiping)
    for (int i = 0; i < 6; ++i)
      a.c.fill(circle(padX + 30 - 12.0f * (i % 3), padY - 40 + 16.0f * i, 7 + float(i % 2) * 3), kWhiteC.withAlpha(0.9f));
}

// A dropper held upright: the rubber bulb at the bottom, the glass tube up to its tip near the
// top middle, where the probe rides.
void pDropper(Art& a) {
  const float cx = a.W / 2;
  a.c.fill(box(cx, a.H * 0.8f, a.W * 0.42f, a.H * 0.17f, a.W * 0.4f), a.col);
  a.c.fill(box(cx - a.W * 0.12f, a.H * 0.76f, a.W * 0.1f, a.H * 0.08f, a.W * 0.1f), a.col.lighter(0.4f));
  a.c.fill(box(cx, a.H * 0.62f, a.W * 0.4f, a.H * 0.03f, 4), a.col.darker(0.3f));
  Shape tube = polygon({{cx - a.W * 0.22f, a.H * 0.6f}, {cx + a.W * 0.22f, a.H * 0.6f}, {cx + a.W * 0.14f, a.H * 0.12f},
                        {cx + a.W * 0.05f, 4}, {cx - a.W * 0.05f, 4}, {cx - a.W * 0.14f, a.H * 0.12f}});
  a.c.fill(tube, kGlassC);
  a.c.fill(intersect(tube, box(cx, a.H * 0.45f, a.W, a.H * 0.15f)), Colour::hex("80c0ff"));
  a.c.fill(outline(tube, 3), kInkC.withAlpha(0.6f));
}

// A spray bottle: the body low on the right, the spout reaching up to the nozzle at the top left
// (97 left of and 135 above the middle), where the probe rides. Frame 1 sprays a mist.
void pSpray(Art& a) {
  const float mx = a.W / 2, my = a.H / 2, nx = mx - 97, ny = my - 135;
  Shape body = box(mx + 30, my + 65, 62, 82, 26);
  a.c.fill(body, a.col);
  a.c.fill(intersect(body, box(mx + 30, my + 80, 70, 26)), kWhiteC.withAlpha(0.85f));
  a.c.fill(box(mx + 30, my - 25, 30, 16, 6), a.col.darker(0.3f));
  a.c.fill(box(mx + 18, my - 58, 48, 24, 12), kSteelC.darker(0.1f));
  a.c.fill(capsule(mx - 5, my - 62, nx + 6, ny + 6, 11), kSteelC.darker(0.1f));
  a.c.fill(capsule(mx + 10, my - 40, mx - 14, my - 10, 8), kSteelC.darker(0.3f));  // trigger
  a.c.fill(circle(nx, ny, 12), kInkC.mix(kSteelC, 0.4f));
  if (a.arg == 1)
    for (int i = 0; i < 7; ++i)
      a.c.fill(circle(nx - 4 + 9.0f * (i % 3), ny - 4 + 7.0f * (i / 3), 4), Colour::hex("a0d8ff").withAlpha(0.9f));
}

// A round tub seen from above and a little in front: its rim reaches the top middle, where the
// probe rides; the water is a child drawn in its middle.
void pTub(Art& a) {
  const float cx = a.W / 2, cy = a.H / 2;
  a.c.fill(box(cx, cy + a.H * 0.22f, a.W * 0.42f, a.H * 0.27f, a.H * 0.2f), a.col.darker(0.2f));
  for (float side : {-1.0f, 1.0f}) a.c.fill(ring(cx + side * a.W * 0.47f, cy, a.H * 0.08f, 7), a.col.darker(0.35f));
  a.c.fill(ellipse(cx, cy, a.W * 0.47f, a.H * 0.41f), a.col);
  a.c.fill(ellipse(cx, cy, a.W * 0.42f, a.H * 0.32f), a.col.darker(0.35f));
  a.c.fill(outline(ellipse(cx, cy, a.W * 0.47f, a.H * 0.41f), 3), a.col.darker(0.45f));
}
// The tub's water: fills the tub's inside.
void pTubWater(Art& a) {
  Shape w = ellipse(a.W / 2, a.H / 2, a.W / 2 - 1, a.H / 2 - 1);
  a.c.fill(w, a.col);
  for (int i = 0; i < 3; ++i)
    a.c.fill(intersect(w, ring(a.W * 0.42f, a.H * 0.45f, a.H * (0.12f + 0.12f * i), 3)), a.col.lighter(0.4f));
}

// Tweezers lying along the picture, hinged at the right; their tips at the left, where the probe
// rides (55 left of and 4 above the middle) and the plucked animal hangs. Frame "closed" holds one.
void pTweezers(Art& a) {
  const float tipX = a.W / 2 - 55, tipY = a.H / 2 - 4, hingeX = a.W - 10;
  const float gap = a.arg == 1 ? 2.0f : 9.0f;
  for (float side : {-1.0f, 1.0f}) {
    a.c.fill(capsule(hingeX, a.H / 2 + side * 3, tipX - 10, tipY + side * gap, 8), kSteelC.darker(0.25f));
    a.c.fill(capsule(hingeX - 4, a.H / 2 + side * 3, tipX - 8, tipY + side * gap, 5), kSteelC);
  }
  a.c.fill(circle(hingeX - 2, a.H / 2, 9), kSteelC.darker(0.35f));
  a.c.fill(circle(tipX - 6, tipY, gap + 6), a.col.withAlpha(0.95f));  // soft rubber tips
}

// ---- close-ups ----

// The eye close-up, in the pop-up's own space (y up from its bottom): arg 1 the eye with its
// dirty lids (the eye at (364, 350)), 2 zoomed in (the eye at (360, 360)), 3 the red of the
// zoomed eye's white alone.
void pEyeCloseUp(Art& a) {
  auto Y = [&](float yUp) { return a.H - yUp; };
  const bool zoomed = a.arg >= 2;
  const float ex = zoomed ? 360 : 364, ey = Y(zoomed ? 360 : 350);
  const float rx = zoomed ? 300 : 150, ry = zoomed ? 180 : 95, iris = zoomed ? 150 : 72;
  Shape white = ellipse(ex, ey, rx, ry);
  if (a.arg == 3) {
    Shape vessels = subtract(white, circle(ex, ey, iris + 6));
    a.c.fill(vessels, Colour::hex("ff6a6a").withAlpha(0.45f));
    for (int i = 0; i < 10; ++i) {
      const float ang = float(i) * 0.63f + 0.2f, r0 = iris + 10, r1 = iris + 40 + 30.0f * float(i % 3);
      a.c.fill(intersect(white, capsule(ex + std::cos(ang) * r0, ey + std::sin(ang) * r0 * ry / rx, ex + std::cos(ang) * r1,
                                        ey + std::sin(ang) * r1 * ry / rx, 3)),
               Colour::hex("d83a3a").withAlpha(0.8f));
    }
    return;
  }
  Shape skin = box(a.W / 2, a.H / 2, a.W / 2 - 4, a.H / 2 - 4, 60);
  a.c.fillGradient(skin, kSkinC, kSkinShadeC);
  a.c.fill(outline(skin, 8), kSkinShadeC.darker(0.25f));
  a.c.fill(intersect(skin, ellipse(ex - rx * 0.9f, ey + ry * 1.6f, rx * 0.6f, ry * 0.45f)),
           Colour::hex("ff9aa8").withAlpha(0.35f));
  if (!zoomed)
    a.c.fill(capsule(ex - rx * 0.9f, ey - ry * 1.55f, ex + rx * 0.85f, ey - ry * 1.75f, 16), Colour::hex("8a4b2a"));
  a.c.fill(ellipse(ex, ey + ry * 0.15f, rx * 1.08f, ry * 1.2f), kSkinShadeC);  // the lids
  a.c.fill(white, kWhiteC);
  a.c.fill(circle(ex, ey, iris), a.col);
  a.c.fill(ring(ex, ey, iris * 0.8f, iris * 0.08f), a.col.darker(0.25f));
  a.c.fill(circle(ex, ey, iris * 0.42f), kInkC);
  a.c.fill(circle(ex + iris * 0.3f, ey - iris * 0.3f, iris * 0.14f), kWhiteC);
  a.c.fill(outline(white, zoomed ? 10 : 7), kInkC);
  for (int i = 0; i < 7; ++i) {
    const float t = -1.0f + 2.0f * float(i) / 6, x = ex + t * rx * 0.85f;
    const float y = ey - ry * std::sqrt(std::max(0.0f, 1 - t * t * 0.72f));
    a.c.fill(capsule(x, y, x + t * 14, y - (zoomed ? 44 : 26), zoomed ? 5 : 3.5f), kInkC);
  }
}

// The maze's walls, in the scene's coordinates (the pop-up's centre at (512, 325)), the corridor's
// outline through the wall markers' centres: the lower side from the entrance to the end cap,
// then back along the upper side.
const std::vector<std::pair<float, float>> kCanal = {
    {164, 313}, {194, 319}, {214, 326}, {228, 333}, {246, 341}, {254, 352}, {494, 352}, {500, 344}, {513, 337},
    {524, 327}, {538, 322}, {548, 313}, {561, 305}, {571, 298}, {581, 288}, {589, 282}, {598, 272}, {604, 262},
    {615, 252}, {621, 244}, {630, 232}, {639, 222}, {643, 209}, {652, 196}, {660, 184}, {666, 167}, {679, 160},
    {692, 165}, {708, 173}, {718, 185}, {721, 203}, {711, 223}, {703, 230}, {692, 245}, {685, 263}, {674, 282},
    {662, 296}, {648, 314}, {642, 328}, {632, 349}, {620, 365}, {610, 382}, {602, 399}, {591, 413}, {583, 428},
    {580, 440}, {565, 450}, {549, 458}, {535, 460}, {515, 461}, {496, 457}, {476, 449}, {471, 443}, {231, 443},
    {222, 454}, {216, 468}, {206, 484}, {192, 501}, {164, 513}};
constexpr float kWallWidth = 20;  // the markers' size

// The ear close-up: an ear whose canal is the maze; the walls are drawn where the markers lie.
void pEarMaze(Art& a) {
  const float ox = 512 - a.W / 2, oy = 325 - a.H / 2;
  auto P = [&](float x, float y) { return std::pair<float, float>{x - ox, a.H - (y - oy)}; };
  Shape bg = box(a.W / 2, a.H / 2, a.W / 2 - 4, a.H / 2 - 4, 50);
  a.c.fillGradient(bg, Colour::hex("e6dcff"), Colour::hex("d4c6f7"));
  a.c.fill(outline(bg, 8), Colour::hex("ffffff"));
  auto [ecx, ecy] = P(470, 330);
  Shape ear = ellipse(ecx, ecy, a.W * 0.42f, a.H * 0.44f);
  a.c.fill(ear, kSkinC);
  a.c.fill(ring(ecx, ecy, a.H * 0.38f, 26), kSkinShadeC);  // the ear's fold
  std::vector<std::pair<float, float>> pts;
  for (auto [x, y] : kCanal) pts.push_back(P(x, y));
  Shape canal = polygon(pts);
  a.c.fill(canal, Colour::hex("f7a8a0"));
  a.c.fill(intersect(canal, canal), Colour::hex("e8847e").withAlpha(0.4f));
  a.c.fill(outline(canal, kWallWidth), a.col.darker(0.2f));
  a.c.fill(outline(canal, 4), kInkC.withAlpha(0.5f));
  auto [sx, sy] = P(210, 384);
  a.c.fill(ring(sx, sy, 26, 4), kWhiteC.withAlpha(0.8f));  // where the ball starts
}

}  // namespace

const PainterSet kDoctorPainters{{
    {"doc-brush", pScrubBrush},
    {"doc-wiper", pWiper},
    {"doc-dropper", pDropper},
    {"doc-spray", pSpray},
    {"doc-tub", pTub},
    {"doc-tub-water", pTubWater},
    {"doc-tweezers", pTweezers},
    {"doc-eye", pEyeCloseUp},
    {"doc-ear-maze", pEarMaze},
}};

}  // namespace assetgen
