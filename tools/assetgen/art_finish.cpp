// Containers, liquids and the boat in the flat style of the scenes: plates, trays, pour streams,
// the pani puri's shell and the outdoor boat, each an SVG document drawn over the entry's canvas
// in its own pixels (y down), so the rows keep their sizes and the pictures stay sharp.
//
// Manifest shapes of this file:
//   dish         a round plate seen from above and in front: rim, well and a coloured band
//   tray         a wooden serving tray with a raised rim and handle holes at its ends
//   stream:N     frame N of a falling liquid: a smooth column whose wobble moves with the frame
//   puri         a puffed golden puri with its top cracked open, ready to be filled
//   blender:N    the hand blender, frame N (2 spins): a slim handle whose middle carries the
//                power button layer, a steel shaft and the blade guard the probe takes into the bowl
//   front:EMOJI/F  the front of a container of the emoji set, drawn as `whole` draws it, with
//                everything above fraction F of the height cut away, so a thing dropped between
//                the container's picture and this layer falls in behind its front wall
//   castle       a moulded block of sand or clay: battlements, an arched window and grains, its
//                flat base across the whole width so that the blocks stack
//   boat         a sailing boat: hull with portholes, cabin, sail and the two flagpoles the
//                flags hang from; the covering layers take the hull's colour as its surface
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "art_style.h"
#include "painters.h"
#include "vector_art.h"

namespace assetgen {

namespace {

using style::fmt;
using style::hexOf;

constexpr float kPi = 3.14159265358979f;

void pDish(Art& a) {
  const float cx = a.W / 2, rx = a.W * 0.48f, ry = a.H * 0.40f, cy = a.H * 0.47f, lip = a.H * 0.06f;
  const Colour body = a.col;
  std::string s;
  s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s'/>", cx, cy + lip, rx, ry,
           hexOf(body.darker(0.18f)).c_str());
  s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s'/>", cx, cy, rx, ry, hexOf(body).c_str());
  s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='none' stroke='%s' stroke-width='%.1f'/>", cx, cy,
           rx * 0.86f, ry * 0.84f, style::kBlue, std::max(1.5f, a.H * 0.025f));
  s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s'/>", cx, cy + ry * 0.06f, rx * 0.66f, ry * 0.6f,
           hexOf(body.darker(0.06f)).c_str());
  s += fmt("<path d='M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f' fill='none' stroke='#ffffff' stroke-width='%.1f' "
           "stroke-linecap='round' opacity='0.9'/>",
           cx - rx * 0.78f, cy - ry * 0.25f, rx * 0.8f, ry * 0.75f, cx - rx * 0.2f, cy - ry * 0.72f,
           std::max(1.5f, a.H * 0.03f));
  style::drawBody(a, s);
}

void pTray(Art& a) {
  const float W = a.W, H = a.H, m = std::min(W, H);
  const float rim = m * 0.09f, r = m * 0.14f, hole = W * 0.06f;
  // Lighter inside and darker at the rim than the kitchen's wooden counter it stands on.
  const Colour wood = Colour::hex(style::kWoodLight + 1), dark = Colour::hex(style::kWoodDark + 1).darker(0.15f);
  std::string s;
  // Thickness of the front edge, then the rim, then the floor inside it.
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", W * 0.02f, H * 0.06f,
           W * 0.96f, H * 0.9f, r, hexOf(dark.darker(0.15f)).c_str());
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", W * 0.02f, H * 0.03f,
           W * 0.96f, H * 0.86f, r, hexOf(dark).c_str());
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", W * 0.02f + rim,
           H * 0.03f + rim, W * 0.96f - 2 * rim, H * 0.86f - 2 * rim, r * 0.6f, hexOf(wood).c_str());
  // Grain along the floor.
  for (int i = 1; i <= 3; ++i) {
    float y = H * 0.03f + rim + (H * 0.86f - 2 * rim) * i / 4.0f;
    s += fmt("<path d='M%.1f %.1f q%.1f %.1f %.1f 0 t%.1f 0' fill='none' stroke='%s' stroke-width='%.1f' "
             "stroke-linecap='round' opacity='0.55'/>",
             W * 0.02f + rim * 1.6f, y, W * 0.2f, (i % 2 ? 1 : -1) * H * 0.025f, W * 0.4f, W * 0.4f,
             style::kWood, std::max(1.5f, m * 0.02f));
  }
  // Handle holes in the rim at both ends.
  for (float x : {W * 0.02f + rim * 0.5f, W * 0.98f - rim * 0.5f})
    s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", x - rim * 0.22f,
             H * 0.46f - hole, rim * 0.44f, 2 * hole, rim * 0.22f, hexOf(dark.darker(0.45f)).c_str());
  // A light edge along the top of the rim.
  s += fmt("<path d='M%.1f %.1f H%.1f' stroke='%s' stroke-width='%.1f' stroke-linecap='round' opacity='0.8'/>",
           W * 0.02f + r, H * 0.03f + rim * 0.35f, W * 0.98f - r, style::kWoodLight, std::max(1.5f, rim * 0.25f));
  style::drawBody(a, s);
}

// The column falls from the top edge to the bottom, narrowing as it speeds up; the frame moves
// the wobble down the column so the two frames alternate as a flowing stream.
void pStream(Art& a) {
  const float W = a.W, H = a.H, ph = float(a.arg % 2) * kPi;
  auto centre = [&](float fy) { return W / 2 + W * 0.07f * std::sin(fy * 2.5f * kPi + ph) * fy; };
  auto half = [&](float fy) { return W * (0.2f - 0.07f * fy); };
  std::string left, right;
  const int n = 20;
  for (int i = 0; i <= n; ++i) {
    float fy = 0.9f * i / n;
    left += fmt("%s%.1f %.1f ", i ? "L" : "M", centre(fy) - half(fy), H * fy);
    right = fmt("L%.1f %.1f ", centre(fy) + half(fy), H * fy) + right;
  }
  const float endY = H * 0.9f, endX = centre(0.9f), endR = half(0.9f);
  std::string col = hexOf(a.col), light = hexOf(a.col.lighter(0.45f));
  std::string s = fmt("<path d='%sA%.1f %.1f 0 0 1 %.1f %.1f %sZ' fill='%s'/>", left.c_str(), endR, endR,
                      endX + endR, endY, right.c_str(), col.c_str());
  // The shine down the left of the column.
  std::string shine;
  for (int i = 1; i < n - 2; ++i) {
    float fy = 0.9f * i / n;
    shine += fmt("%s%.1f %.1f ", i > 1 ? "L" : "M", centre(fy) - half(fy) * 0.4f, H * fy);
  }
  s += fmt("<path d='%s' fill='none' stroke='%s' stroke-width='%.1f' stroke-linecap='round' opacity='0.8'/>",
           shine.c_str(), light.c_str(), std::max(1.5f, W * 0.07f));
  // Drops breaking off the end, where they land.
  const float drops[2][3] = {{-0.28f, 0.95f, 0.07f}, {0.25f, 0.93f, 0.055f}};
  for (const auto& d : drops) {
    float side = a.arg % 2 ? -d[0] : d[0];
    s += fmt("<circle cx='%.1f' cy='%.1f' r='%.1f' fill='%s'/>", W / 2 + W * side, H * d[1], W * d[2] + 1,
             col.c_str());
  }
  style::drawBody(a, s);
}

void pPuri(Art& a) {
  const float W = a.W, H = a.H, cx = W / 2, cy = H * 0.54f, rx = W * 0.46f, ry = H * 0.42f;
  const Colour crust = a.col;
  std::string defs = style::vGradient("puri", hexOf(crust.lighter(0.35f)), hexOf(crust.darker(0.05f)));
  std::string s;
  s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='url(#puri)'/>", cx, cy, rx, ry);
  // Blisters of the fried crust.
  const float spots[][3] = {{-0.55f, 0.2f, 0.08f}, {0.5f, 0.35f, 0.07f}, {-0.2f, 0.6f, 0.06f},
                            {0.25f, 0.7f, 0.05f},  {0.7f, -0.1f, 0.05f}, {-0.75f, -0.15f, 0.04f}};
  for (const auto& p : spots)
    s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s' opacity='0.5'/>", cx + rx * p[0],
             cy + ry * p[1], W * p[2], W * p[2] * 0.7f, hexOf(crust.darker(0.12f)).c_str());
  // The cracked opening on top, its broken edge, and the hollow inside.
  const float ox = cx, oy = cy - ry * 0.38f, orx = rx * 0.5f, ory = ry * 0.26f;
  std::string edge;
  for (int i = 0; i <= 16; ++i) {
    float t = 2 * kPi * i / 16, k = i % 2 ? 1.0f : 0.82f;
    edge += fmt("%s%.1f %.1f ", i ? "L" : "M", ox + orx * k * std::cos(t), oy + ory * k * std::sin(t));
  }
  s += fmt("<path d='%sZ' fill='%s' stroke='%s' stroke-width='%.1f' stroke-linejoin='round'/>", edge.c_str(),
           hexOf(crust.darker(0.55f)).c_str(), hexOf(crust.lighter(0.35f)).c_str(), std::max(1.5f, W * 0.02f));
  s += fmt("<path d='M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f' fill='none' stroke='#ffffff' stroke-width='%.1f' "
           "stroke-linecap='round' opacity='0.55'/>",
           cx - rx * 0.75f, cy + ry * 0.1f, rx * 0.8f, ry * 0.8f, cx - rx * 0.45f, cy - ry * 0.55f,
           std::max(1.5f, W * 0.035f));
  style::drawBody(a, s, defs);
}

// Held high on the handle; the probe rides 0.78 of the way down, on the shaft just above the guard.
void pBlender(Art& a) {
  const float W = a.W, H = a.H, cx = W / 2;
  const Colour shell = Colour::hex(style::kLilac + 1);
  const std::string steel = "#c9d2dc", steelDark = "#8f98a8";
  std::string defs = style::vGradient("steel", "#e4e9ef", steelDark);
  std::string s;
  // The handle: a rounded top narrowing to a waist above a collar.
  s += fmt("<path d='M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f C%.1f %.1f %.1f "
           "%.1f %.1f %.1f Z' fill='%s'/>",
           cx - W * 0.3f, H * 0.14f, cx - W * 0.3f, H * 0.01f, cx + W * 0.3f, H * 0.01f, cx + W * 0.3f, H * 0.14f,
           cx + W * 0.26f, H * 0.44f, cx + W * 0.2f, H * 0.58f, cx - W * 0.2f, H * 0.58f, cx - W * 0.26f, H * 0.44f,
           cx - W * 0.3f, H * 0.3f, cx - W * 0.3f, H * 0.14f, hexOf(shell).c_str());
  s += fmt("<path d='M%.1f %.1f L%.1f %.1f' stroke='#ffffff' stroke-width='%.1f' stroke-linecap='round' "
           "opacity='0.45'/>",
           cx - W * 0.17f, H * 0.07f, cx - W * 0.15f, H * 0.36f, W * 0.07f);
  // A soft grip down the back of the handle.
  s += fmt("<path d='M%.1f %.1f L%.1f %.1f' stroke='%s' stroke-width='%.1f' stroke-linecap='round'/>",
           cx + W * 0.2f, H * 0.12f, cx + W * 0.17f, H * 0.42f, hexOf(shell.darker(0.2f)).c_str(), W * 0.08f);
  // Collar, shaft and the bell of the blade guard with its vents and the blade under it.
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", cx - W * 0.24f, H * 0.57f,
           W * 0.48f, H * 0.045f, H * 0.02f, style::kNightLight);
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='url(#steel)'/>", cx - W * 0.08f, H * 0.61f,
           W * 0.16f, H * 0.23f);
  s += fmt("<path d='M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f Z' fill='%s'/>",
           cx - W * 0.3f, H * 0.96f, cx - W * 0.3f, H * 0.8f, cx, H * 0.8f, cx, H * 0.8f, cx + W * 0.3f, H * 0.8f,
           cx + W * 0.3f, H * 0.96f, steel.c_str());
  for (float side : {-1.0f, 1.0f})
    s += fmt("<ellipse cx='%.1f' cy='%.1f' rx='%.1f' ry='%.1f' fill='%s'/>", cx + side * W * 0.15f, H * 0.895f,
             W * 0.055f, H * 0.025f, style::kNight);
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", cx - W * 0.34f, H * 0.945f,
           W * 0.68f, H * 0.03f, H * 0.015f, steelDark.c_str());
  if (a.arg == 2)  // spinning: the blade's blur at the guard's foot
    for (float side : {-1.0f, 1.0f})
      s += fmt("<path d='M%.1f %.1f q%.1f %.1f %.1f %.1f' fill='none' stroke='%s' stroke-width='%.1f' "
               "stroke-linecap='round'/>",
               cx + side * W * 0.36f, H * 0.86f, side * W * 0.08f, H * 0.02f, side * W * 0.1f, H * 0.07f,
               steelDark.c_str(), W * 0.035f);
  style::drawBody(a, s, defs);
}

void pFront(Art& a) {
  const std::string name = a.param.substr(0, a.param.find('/'));
  const size_t slash = a.param.find('/');
  const float cut = slash == std::string::npos ? 0.2f : std::strtof(a.param.c_str() + slash + 1, nullptr);
  drawEmojiFitted(a.c, name, 2, 2, a.W - 4, a.H - 4);
  a.c.erase(box(a.W / 2, a.H * cut / 2, a.W / 2 + 1, a.H * cut / 2));
}

void pCastle(Art& a) {
  const float W = a.W, H = a.H, m = std::min(W, H);
  const Colour sand = a.col;
  const float top = H * 0.3f, merlon = H * 0.2f, x0 = W * 0.05f, x1 = W * 0.95f;
  // The outline: four merlons with gaps between them over the body.
  std::string d = style::fmt("M%.1f %.1f", x0, H);
  const int merlons = 4;
  const float step = (x1 - x0) / (2 * merlons - 1);
  for (int i = 0; i < 2 * merlons - 1; ++i) {
    const float xa = x0 + step * i, xb = xa + step, y = i % 2 ? top : top - merlon;
    d += fmt(" L%.1f %.1f L%.1f %.1f", xa, y, xb, y);
  }
  d += fmt(" L%.1f %.1f Z", x1, H);
  std::string defs = style::vGradient("sand", hexOf(sand.lighter(0.15f)), hexOf(sand.darker(0.08f)));
  std::string s = fmt("<path d='%s' fill='url(#sand)' stroke='%s' stroke-width='%.1f' stroke-linejoin='round'/>",
                      d.c_str(), hexOf(sand.darker(0.3f)).c_str(), std::max(1.5f, m * 0.02f));
  // Shade down the right side, a light edge under the battlements.
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' fill='%s' opacity='0.25'/>", x1 - W * 0.14f, top,
           W * 0.13f, H - top - 1, hexOf(sand.darker(0.4f)).c_str());
  s += fmt("<path d='M%.1f %.1f H%.1f' stroke='%s' stroke-width='%.1f' opacity='0.7'/>", x0 + 3, top + m * 0.03f,
           x1 - W * 0.15f, hexOf(sand.lighter(0.4f)).c_str(), std::max(1.5f, m * 0.025f));
  // The arched window.
  const float wx = W / 2, wy = top + (H - top) * 0.3f, ww = W * 0.1f, wh = (H - top) * 0.38f;
  s += fmt("<path d='M%.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f V%.1f Z' fill='%s'/>", wx - ww, wy + wh, wy + ww, ww,
           ww, wx + ww, wy + ww, wy + wh, hexOf(sand.darker(0.45f)).c_str());
  // Grains pressed into the mould, the same for every block of a size.
  uint32_t seed = uint32_t(W * 31 + H);
  for (int i = 0; i < 22; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float fx = float(seed >> 8) / float(1u << 24);
    seed = seed * 1664525u + 1013904223u;
    const float fy = float(seed >> 8) / float(1u << 24);
    const float gx = x0 + (x1 - x0) * (0.05f + 0.9f * fx), gy = top + (H - top) * (0.08f + 0.85f * fy);
    if (std::fabs(gx - wx) < ww * 1.6f && gy > wy - ww && gy < wy + wh + ww * 0.5f) continue;
    s += fmt("<circle cx='%.1f' cy='%.1f' r='%.1f' fill='%s' opacity='0.6'/>", gx, gy, m * (0.012f + 0.01f * (i % 3)),
             hexOf(sand.darker(0.3f)).c_str());
  }
  style::drawBody(a, s, defs);
}

// The flagpoles stand at a tenth and at 0.87 of the width with their tops near 0.12 of the height,
// where the scene hangs the flags; the hull fills the lower part, where the tools scrub.
void pBoat(Art& a) {
  const float W = a.W, H = a.H;
  auto X = [&](float f) { return W * f; };
  auto Y = [&](float f) { return H * f; };
  const Colour hull = a.col;
  const std::string hullC = hexOf(hull), hullDark = hexOf(hull.darker(0.3f));
  // Poles, sails and cabin keep off the hull's colour, so the layers leave them clear.
  const char* kPole = "#7a6a7f";
  std::string s;
  // Flagpoles and the mast.
  for (float fx : {0.1f, 0.87f})
    s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", X(fx - 0.012f), Y(0.11f),
             X(0.024f), Y(0.27f), X(0.012f), kPole);
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", X(0.488f), Y(0.03f),
           X(0.024f), Y(0.33f), X(0.012f), kPole);
  // The main sail and a smaller one before the mast, in cream with a stripe.
  s += fmt("<path d='M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z' fill='%s'/>", X(0.52f), Y(0.05f), X(0.74f),
           Y(0.16f), X(0.8f), Y(0.31f), X(0.52f), Y(0.31f), style::kCream);
  s += fmt("<path d='M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z' fill='%s'/>", X(0.52f), Y(0.2f), X(0.745f),
           Y(0.2f), X(0.772f), Y(0.24f), X(0.52f), Y(0.24f), style::kBlue);
  s += fmt("<path d='M%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z' fill='%s'/>", X(0.475f), Y(0.1f), X(0.34f),
           Y(0.2f), X(0.3f), Y(0.3f), X(0.475f), Y(0.3f), style::kWhite);
  // The cabin with its windows and roof.
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", X(0.2f), Y(0.25f), X(0.24f),
           Y(0.12f), X(0.02f), style::kCream);
  s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", X(0.185f), Y(0.235f),
           X(0.27f), Y(0.035f), X(0.015f), style::kBlueDark);
  for (float fx : {0.23f, 0.33f})
    s += fmt("<rect x='%.1f' y='%.1f' width='%.1f' height='%.1f' rx='%.1f' fill='%s'/>", X(fx), Y(0.29f), X(0.07f),
             Y(0.045f), X(0.012f), style::kSky);
  // The hull: a raised bow on the right, a rounded bottom; its colour is the layers' surface.
  std::string hullPath =
      fmt("M%.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z", X(0.02f),
          Y(0.36f), X(0.98f), Y(0.31f), X(0.95f), Y(0.56f), X(0.88f), Y(0.88f), X(0.74f), Y(0.89f), X(0.25f), Y(0.89f),
          X(0.12f), Y(0.88f), X(0.06f), Y(0.62f), X(0.02f), Y(0.36f));
  s += fmt("<path d='%s' fill='%s' stroke='%s' stroke-width='%.1f' stroke-linejoin='round'/>", hullPath.c_str(),
           hullC.c_str(), hullDark.c_str(), X(0.012f));
  // Gunwale along the top edge and a cream band under it.
  s += fmt("<path d='M%.1f %.1f L%.1f %.1f' stroke='%s' stroke-width='%.1f' stroke-linecap='round'/>", X(0.03f),
           Y(0.36f), X(0.98f), Y(0.31f), hullDark.c_str(), Y(0.03f));
  s += fmt("<path d='M%.1f %.1f Q%.1f %.1f %.1f %.1f' fill='none' stroke='%s' stroke-width='%.1f' "
           "stroke-linecap='round'/>",
           X(0.05f), Y(0.58f), X(0.5f), Y(0.62f), X(0.95f), Y(0.5f), style::kCream, Y(0.03f));
  // Portholes above the band.
  for (float fx : {0.25f, 0.42f, 0.59f, 0.76f}) {
    float fy = 0.46f - (fx - 0.25f) * 0.06f;
    s += fmt("<circle cx='%.1f' cy='%.1f' r='%.1f' fill='%s' stroke='%s' stroke-width='%.1f'/>", X(fx), Y(fy),
             X(0.04f), style::kSky, style::kCream, X(0.014f));
    s += fmt("<circle cx='%.1f' cy='%.1f' r='%.1f' fill='#ffffff' opacity='0.8'/>", X(fx - 0.012f), Y(fy - 0.012f),
             X(0.011f));
  }
  style::drawBody(a, s);
}

const PainterSet kFinish{{{"dish", pDish}, {"tray", pTray}, {"stream", pStream}, {"puri", pPuri},
                           {"blender", pBlender}, {"front", pFront}, {"castle", pCastle},
                           {"boat", pBoat}}};

}  // namespace

}  // namespace assetgen
