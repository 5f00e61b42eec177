// Objects, food, tools, clothes and decorations of the pack: pictures of the emoji set, or drawn in
// its flat style where the set has none, composed, recoloured and cut into the layers and frames
// the scenes need. A tool is drawn so that its working end (bristles, blade, nozzle, jaws, the
// bucket's mouth, the brush's tip) lies where its scene carries the probe that decides what the
// tool touches; the tool tips test in the host tests checks that on the scenes' own tables.
//
// Manifest shapes of this file ("painter:argument", the argument split at "/"):
//   whole:EMOJI[/TURNS[/DEG]]  an emoji filling the image (hue turned by TURNS of the circle,
//                              the picture turned DEG degrees clockwise)
//   rest:EMOJI[/TURNS]         the same with a soft shadow: an object's resting look
//   cut:EMOJI/STAGE            a piece on the board after STAGE knife cuts: slices pulled apart
//   bite:EMOJI/FRAME/FRAMES[/DEG]  food being eaten, bites taken from the right end
//   part:EMOJI/WHICH           a half (1 left, 2 right) or the last small piece (3) with its cut face
//   slice:RRGGBB[/seeds]       a round slice seen from its cut side: citrus, or with seeds
//   mash:EMOJI/F/FRAMES        pieces mashed into a mound over the frames
//   flap:EMOJI/F/FRAMES[/settle]  wing-beat frames of a flying creature (dying down to land)
//   heap:EMOJI/COUNT           COUNT small copies in a mound: pieces in a bowl, food on a tray
//                              (heap:@FILE/COUNT: copies of the pack's row FILE)
//   tile:EMOJI or tile:@FILE   a slot or wardrobe button: a rounded tile showing the object (or
//                              the picture of the pack's row FILE, the tool the slot hands out,
//                              or with %TOOL a tool of kTools)
//   think:EMOJI                a thought bubble wishing for the object
//   coat:KIND/@FILE            a layer over the pack's row FILE, cut to its outline: dust, mud,
//                              soap, water, cream or paint
//   blink:@FILE                closed lids over the eyes of FILE's picture, at its size
//   makeup:NAME                a make-up tool working up and left of where it is held
//   tool:NAME[/FRAME]          a tool drawn for its scene's probe (see kTools)
//   held:EMOJI/DX/DY/SIZE      an emoji SIZE px across, centred DX right of and DY above the
//                              picture's middle: a thing carried by its middle whose probe rides
//                              away from the finger, or a layer that shows where it was put down
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "painters.h"
#include "vector_art.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '/') {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

float number(const std::vector<std::string>& p, size_t i, float otherwise) {
  return i < p.size() && !p[i].empty() ? std::strtof(p[i].c_str(), nullptr) : otherwise;
}

// The flat palette of the hand-drawn pieces, taken from the emoji set's own colours.
const Colour kSteel = Colour::hex("c3bdcc");
const Colour kSteelDark = Colour::hex("8f8a99");
const Colour kWood = Colour::hex("d3883e");
const Colour kWoodDark = Colour::hex("a56953");
const Colour kWhite = Colour::hex("f3eef8");
const Colour kBlue = Colour::hex("00a6ed");
const Colour kRed = Colour::hex("f8312f");
const Colour kInk = Colour::hex("433b6b");

std::string svgOf(const std::vector<std::string>& p) {
  float turns = number(p, 1, 0);
  return turns != 0 ? emojiHueTurned(p[0], turns) : emojiSvg(p[0]);
}

// Draws an SVG as a square of `size` px turned `deg` clockwise, so that the point at fraction
// (fx, fy) of its square lands on (px, py).
void placeSvg(Canvas& c, const std::string& svg, float size, float deg, float fx, float fy, float px, float py) {
  float a = deg * kPi / 180, dx = (fx - 0.5f) * size, dy = (fy - 0.5f) * size;
  float cx = px - (dx * std::cos(a) - dy * std::sin(a)), cy = py - (dx * std::sin(a) + dy * std::cos(a));
  drawSvg(c, svg, cx - size / 2, cy - size / 2, size, size, deg);
}

// A soft shadow of the picture's own outline, offset down and to the right, under it.
void dropShadow(Canvas& c, float dx, float dy, float strength) {
  int w = c.width(), h = c.height();
  std::vector<float> a(size_t(w) * h, 0), t(a.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = x - int(dx), sy = y - int(dy);
      if (sx >= 0 && sy >= 0 && sx < w && sy < h) a[size_t(y) * w + x] = c.at(sx, sy).a;
    }
  const int r = 3;  // two box passes each way: a soft edge
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) s += a[size_t(y) * w + std::clamp(x + k, 0, w - 1)];
        t[size_t(y) * w + x] = s / (2 * r + 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) s += t[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
        a[size_t(y) * w + x] = s / (2 * r + 1);
      }
  }
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Kept off the image's border, so that corners stay clear.
      float edge = (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) ? 0.0f : 1.0f;
      out.set(x, y, Colour{0.2f, 0.15f, 0.3f, a[size_t(y) * w + x] * strength * edge});
    }
  out.draw(c, 0, 0);
  c = out;
}

// The average colour of the opaque pixels: the flesh of a cut face is a lighter shade of it.
Colour averageColour(const Canvas& c) {
  Colour sum{0, 0, 0, 0};
  for (int y = 0; y < c.height(); y += 2)
    for (int x = 0; x < c.width(); x += 2) {
      Colour p = c.at(x, y);
      sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
    }
  if (sum.a <= 0) return {1, 1, 1, 1};
  return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1};
}

// The colour most of an opaque picture is painted in (the skin of a hand, the hull of a boat):
// the average of the most frequent of its colours, taken in coarse steps.
Colour mainColour(const Canvas& c) {
  std::vector<int> count(32 * 32 * 32, 0);
  auto bucket = [](const Colour& p) {
    auto q = [](float v) { return std::clamp(int(v * 31.99f), 0, 31); };
    return (q(p.r) * 32 + q(p.g)) * 32 + q(p.b);
  };
  for (int y = 0; y < c.height(); y += 2)
    for (int x = 0; x < c.width(); x += 2)
      if (c.at(x, y).a > 0.9f) ++count[size_t(bucket(c.at(x, y)))];
  const int best = int(std::max_element(count.begin(), count.end()) - count.begin());
  if (count[size_t(best)] == 0) return averageColour(c);
  Colour sum{0, 0, 0, 0};
  for (int y = 0; y < c.height(); y += 2)
    for (int x = 0; x < c.width(); x += 2)
      if (Colour p = c.at(x, y); p.a > 0.9f && bucket(p) == best) sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += 1;
  return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1};
}

// ---- food ----

void pWhole(Art& a) {
  auto p = split(a.param);
  drawSvgFitted(a.c, svgOf(p), 2, 2, a.W - 4, a.H - 4, number(p, 2, 0));
}

void pHeld(Art& a) {
  auto p = split(a.param);
  const float side = number(p, 3, std::min(a.W, a.H));
  const float cx = a.W / 2 + number(p, 1, 0), cy = a.H / 2 - number(p, 2, 0);
  drawSvgFitted(a.c, svgOf(p), cx - side / 2, cy - side / 2, side, side);
}

void pRest(Art& a) {
  auto p = split(a.param);
  drawSvgFitted(a.c, svgOf(p), 2, 2, a.W - 9, a.H - 9);
  dropShadow(a.c, 4, 5, 0.35f);
}

// Knife cuts fall at these fractions of the fruit's width, in order; none through the middle, so
// the piece is always there where the hand holds it.
constexpr float kCuts[] = {0.62f, 0.38f, 0.75f, 0.25f};

void pCut(Art& a) {
  auto p = split(a.param);
  int stage = std::clamp(int(number(p, 1, 1)), 0, 4);
  float gap = a.W * 0.045f;
  float side = std::min(a.W - 4 * gap - 4, a.H - 4);
  Canvas whole(int(a.W), int(a.H));
  drawSvgFitted(whole, svgOf(p), (a.W - side) / 2, (a.H - side) / 2, side, side);
  Canvas::Bounds b = whole.opaqueBounds();
  std::vector<float> cuts(kCuts, kCuts + stage);
  cuts.push_back(0);
  cuts.push_back(1);
  std::sort(cuts.begin(), cuts.end());
  Colour flesh = averageColour(whole).lighter(0.55f);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    float x0 = b.x0 + cuts[i] * (b.x1 - b.x0), x1 = b.x0 + cuts[i + 1] * (b.x1 - b.x0);
    float mid = (cuts[i] + cuts[i + 1]) / 2;
    // Slices move away from the middle, one gap per cut between them and the middle.
    int away = 0;
    for (int i = 0; i < stage; ++i) {
      if (mid > 0.5f && kCuts[i] > 0.5f && kCuts[i] < mid) ++away;
      if (mid < 0.5f && kCuts[i] < 0.5f && kCuts[i] > mid) --away;
    }
    Canvas strip = whole;
    strip.clip(box((x0 + x1) / 2, a.H / 2, (x1 - x0) / 2, a.H));
    // The cut faces show the flesh.
    Canvas face(int(a.W), int(a.H));
    for (float edge : {x0, x1})
      if (edge > b.x0 + 1 && edge < b.x1 - 1) face.fill(box(edge, a.H / 2, a.W * 0.018f, a.H), flesh);
    face.maskBy(strip);
    strip.draw(face, 0, 0);
    a.c.draw(strip, away * gap, 0);
  }
}

void pBite(Art& a) {
  auto p = split(a.param);
  int frame = int(number(p, 1, 1)), frames = std::max(1, int(number(p, 2, 5)));
  drawSvgFitted(a.c, emojiSvg(p[0]), 2, 2, a.W - 4, a.H - 4, number(p, 3, 0));
  if (frame <= 1) return;
  Canvas::Bounds b = a.c.opaqueBounds();
  float progress = float(frame - 1) / float(frames);
  float edge = b.x1 - progress * (b.x1 - b.x0) * 0.85f;
  float r = (b.y1 - b.y0) * 0.2f;
  a.c.erase(box(edge + a.W, a.H / 2, a.W, a.H));
  // A bitten edge: round bites along the cut.
  for (int k = 0; k < 4; ++k) a.c.erase(circle(edge, b.y0 + (b.y1 - b.y0) * (0.12f + 0.26f * k), r));
}

void pPart(Art& a) {
  // Cut from the whole picture drawn large, then fitted into the image.
  auto p = split(a.param);
  int which = int(number(p, 1, 1));
  int side = int(std::max(a.W, a.H) * 2);
  Canvas whole(side, side);
  drawSvgFitted(whole, svgOf(p), 2, 2, float(side - 4), float(side - 4));
  Canvas::Bounds b = whole.opaqueBounds();
  Colour flesh = averageColour(whole).lighter(0.5f);
  float mid = (b.x0 + b.x1) / 2.0f, wedge = (b.x1 - b.x0) * 0.15f;
  float from = which == 2 ? mid : which == 3 ? mid - wedge : float(b.x0);
  float to = which == 1 ? mid : which == 3 ? mid + wedge : float(b.x1);
  whole.clip(box((from + to) / 2, side / 2.0f, (to - from) / 2, float(side)));
  Canvas face(side, side);
  for (float edge : {from, to})
    if (edge > b.x0 + 1 && edge < b.x1 - 1) face.fill(box(edge, side / 2.0f, side * 0.025f, float(side)), flesh);
  face.maskBy(whole);
  whole.draw(face, 0, 0);
  Canvas::Bounds h = whole.opaqueBounds();
  float s = std::min((a.W - 4) / std::max(1, h.x1 - h.x0), (a.H - 4) / std::max(1, h.y1 - h.y0));
  a.c.draw(whole, a.W / 2, a.H / 2, s, 0, (h.x0 + h.x1) / 2.0f, (h.y0 + h.y1) / 2.0f);
}

// Food being mashed, frame by frame: whole pieces that sink into a growing smooth mound.
void pMash(Art& a) {
  auto p = split(a.param);
  int frame = int(number(p, 1, 1)), frames = std::max(2, int(number(p, 2, 5)));
  float t = float(frame - 1) / float(frames - 1);
  Shape mound = intersect(ellipse(a.W / 2, a.H * 0.85f, a.W * 0.46f, a.H * (0.2f + 0.5f * t)), box(a.W / 2, a.H / 2, a.W / 2, a.H / 2));
  if (t > 0) {
    a.c.fill(mound, a.col);
    a.c.fill(intersect(mound, ellipse(a.W * 0.4f, a.H * (0.7f - 0.35f * t), a.W * 0.18f, a.H * 0.08f)), a.col.lighter(0.3f));
  }
  int pieces = int(std::lround(7 * (1 - t)));
  std::string svg = emojiSvg(p[0]);
  float size = a.H * 0.5f;
  for (int i = 0; i < pieces; ++i) {
    float x = a.W * (0.18f + 0.64f * i / 6.0f), y = a.H * (0.68f - 0.12f * (i % 2));
    drawSvg(a.c, svg, x - size / 2, y - size / 2, size, size, float((i * 53) % 360));
  }
}

// A flying creature's frames: the picture squashed and stretched as its wings beat; with
// "/settle" the beats die down towards the last frame (a bird landing).
void pFlap(Art& a) {
  auto p = split(a.param);
  int frame = int(number(p, 1, 1)), frames = std::max(1, int(number(p, 2, 8)));
  bool settle = p.size() > 3 && p[3] == "settle";
  float beat = std::cos(2 * kPi * (frame - 1) / std::min(frames, 8));
  float amplitude = settle ? 1 - float(frame - 1) / float(frames - 1 > 0 ? frames - 1 : 1) : 1;
  float squash = 1 - 0.35f * amplitude * (0.5f + 0.5f * beat);
  Canvas bird(int(a.W), int(a.H));
  drawSvgFitted(bird, emojiSvg(p[0]), 2, 2, a.W - 4, a.H - 4);
  int h = std::max(1, int(a.H * squash));
  a.c.drawScaled(bird, 0, (int(a.H) - h) / 2, int(a.W), h);
}

void pSlice(Art& a) {
  // Citrus shows segments; "/seeds" (cucumber, tomato) a ring of seeds.
  auto p = split(a.param);
  Colour rind = p[0].size() >= 6 ? Colour::hex(p[0]) : a.col;
  Colour flesh = rind.lighter(0.45f);
  bool seeds = p.size() > 1 && p[1] == "seeds";
  float cx = a.W / 2, cy = a.H / 2, r = std::min(a.W, a.H) / 2 - 3;
  a.c.fill(circle(cx, cy, r), rind);
  if (!seeds) a.c.fill(circle(cx, cy, r * 0.86f), kWhite);
  a.c.fill(circle(cx, cy, r * (seeds ? 0.84f : 0.8f)), flesh);
  for (int i = 0; i < 8; ++i) {
    float ang = i * kPi / 4;
    if (seeds)
      a.c.fill(rotated(ellipse(cx + std::cos(ang) * r * 0.45f, cy + std::sin(ang) * r * 0.45f, r * 0.11f, r * 0.06f),
                       cx + std::cos(ang) * r * 0.45f, cy + std::sin(ang) * r * 0.45f, ang * 180 / kPi),
               rind.lighter(0.75f));
    else
      a.c.fill(capsule(cx, cy, cx + std::cos(ang) * r * 0.8f, cy + std::sin(ang) * r * 0.8f, r * 0.035f), kWhite);
  }
  if (!seeds) a.c.fill(circle(cx, cy, r * 0.1f), kWhite);
}

// ---- tools, each drawn for where its scene works with it ----

void shovel(Art& a, bool resting) {
  // Lying flat, blade to the left (where the probe rides, 100 px left of the middle), grip right.
  float y = a.H / 2;
  Shape blade = polygon({{a.W * 0.36f, y - a.H * 0.12f}, {a.W * 0.29f, y - a.H * 0.4f}, {a.W * 0.12f, y - a.H * 0.36f},
                         {a.W * 0.02f, y}, {a.W * 0.12f, y + a.H * 0.36f}, {a.W * 0.29f, y + a.H * 0.4f}, {a.W * 0.36f, y + a.H * 0.12f}});
  a.c.fill(capsule(a.W * 0.38f, y, a.W * 0.86f, y, a.H * 0.075f), kWood);
  a.c.fill(capsule(a.W * 0.9f, y - a.H * 0.24f, a.W * 0.9f, y + a.H * 0.24f, a.H * 0.09f), kWoodDark);
  a.c.fill(capsule(a.W * 0.86f, y, a.W * 0.9f, y, a.H * 0.08f), kWoodDark);
  a.c.fill(blade, kRed);
  a.c.fill(intersect(blade, ellipse(a.W * 0.15f, y - a.H * 0.12f, a.W * 0.09f, a.H * 0.16f)), kRed.lighter(0.35f));
  a.c.fill(capsule(a.W * 0.1f, y, a.W * 0.33f, y, a.H * 0.03f), kRed.darker(0.2f));
  if (resting) dropShadow(a.c, 5, 6, 0.35f);
}

void bucket(Art& a, bool resting) {
  // Turned on its side with the mouth to the left, where the probe rides 75 px left of the middle;
  // the sand it carries shows at its mouth.
  placeSvg(a.c, emojiSvg("bucket"), a.H * 1.05f, -78, 0.5f, 0.2f, a.W * 0.13f, a.H * 0.5f);
  if (resting) dropShadow(a.c, 5, 6, 0.35f);
}

void knife(Art& a, bool resting) {
  // Upright, blade up: the hand holds the handle at the bottom and the blade meets the fruit.
  bool lying = a.W > a.H;
  drawSvgFitted(a.c, emojiSvg("kitchen-knife"), 3, 3, a.W - (resting ? 10 : 6), a.H - (resting ? 10 : 6), lying ? -45 : -135);
  if (resting) dropShadow(a.c, 4, 5, 0.35f);
}

void coconutKnife(Art& a) {
  // Held at its grip (the anchor: a fifth across, 0.4 up) with the blade rising to the right
  // through the probe, 25 right of and 75 above the grip.
  const float gx = a.W * 0.2f, gy = a.H * 0.6f;
  const float len = std::hypot(25.0f, 75.0f), ux = 25 / len, uy = -75 / len;
  const float tipX = gx + ux * 130, tipY = gy + uy * 130, endX = gx - ux * 60, endY = gy - uy * 60;
  const float pad = 14;
  const float x0 = std::max(0.0f, std::min(tipX, endX) - pad), y0 = std::max(0.0f, std::min(tipY, endY) - pad);
  const float x1 = std::min(a.W, std::max(tipX, endX) + pad), y1 = std::min(a.H, std::max(tipY, endY) + pad);
  const float lean = std::atan2(ux, -uy) * 180 / kPi;  // clockwise from upright
  drawSvgFitted(a.c, emojiSvg("kitchen-knife"), x0, y0, x1 - x0, y1 - y0, -135 + lean);
}

void creamTube(Art& a) {
  // A tube of cream with its nozzle at the top left, where the probe rides; /1: the nozzle high
  // above the middle (the foot cream rides 100 px above its middle, turned like the soap).
  const bool high = a.arg == 1;
  float ax = a.W * (high ? 0.46f : 0.25f), ay = a.H * (high ? 0.2f : 0.12f), bx = a.W * (high ? 0.75f : 0.72f),
        by = a.H * (high ? 0.92f : 0.9f);
  float ang = std::atan2(by - ay, bx - ax) * 180 / kPi, len = std::hypot(bx - ax, by - ay);
  float mx = (ax + bx) / 2 + (bx - ax) * 0.06f, my = (ay + by) / 2 + (by - ay) * 0.06f;
  Shape body = box(mx, my, len * 0.42f, a.W * 0.26f, a.W * 0.08f, ang);
  a.c.fill(body, kWhite);
  a.c.fill(intersect(body, box(mx, my, len * 0.12f, a.W * 0.3f, 0, ang)), kBlue);
  a.c.fill(box(bx, by, a.W * 0.08f, a.W * 0.3f, 2, ang), kSteelDark);  // crimped end
  a.c.fill(capsule(ax + 2, ay + 4, ax + (bx - ax) * 0.12f, ay + (by - ay) * 0.12f, a.W * 0.14f), kBlue.darker(0.2f));
  a.c.fill(circle(ax - 2, ay - 1, a.W * 0.1f), kBlue.darker(0.2f));
}

void soapBar(Art& a) {
  // The soap rides 100 px above the middle of its image (the hand holds it below and to the
  // right while it is turned); the rest of the image stays clear.
  placeSvg(a.c, emojiSvg("soap"), a.W * 0.9f, 0, 0.5f, 0.45f, a.W * 0.46f, a.H / 2 - 95);
}

void shower(Art& a) {
  // The spray face looks left, the probe's side; the handle runs off to the right.
  placeSvg(a.c, emojiSvg("shower"), a.H * 1.08f, 45, 0.24f, 0.7f, a.W * 0.14f, a.H * 0.5f);
}

void towel(Art& a) {
  Colour pink = Colour::hex("ff80b4");
  Shape t = box(a.W / 2, a.H / 2, a.W * 0.44f, a.H * 0.38f, a.H * 0.1f, -6);
  a.c.fill(t, pink);
  for (float f : {0.22f, 0.78f}) a.c.fill(intersect(t, box(a.W * f, a.H / 2, a.W * 0.04f, a.H, 0, -6)), kWhite);
  a.c.fill(intersect(t, box(a.W / 2, a.H * 0.86f, a.W, a.H * 0.1f, 0, -6)), pink.darker(0.15f));
  dropShadow(a.c, 3, 4, 0.25f);
}

void nailBrush(Art& a) {
  // Bristles at the bottom left, where the brush works; the two frames wiggle about them.
  float wiggle = a.arg == 2 ? 6.0f : 0.0f;
  placeSvg(a.c, emojiSvg("toothbrush"), a.H * 0.8f, -90 + wiggle, 0.36f, 0.22f, a.W * 0.18f, a.H * 0.88f);
}

void removerBottle(Art& a) {
  // The pump's nozzle is the top middle of the image.
  std::string svg = mapSvgColours(emojiSvg("lotion-bottle"), [](const Colour& c) { return c.hueTurned(0.72f); });
  placeSvg(a.c, svg, a.W * 1.6f, 0, 0.5f, 0.1f, a.W * 0.5f, a.H * 0.09f);
}

void cottonPad(Art& a, bool wet) {
  Colour pad = wet ? Colour::hex("cfe6ff") : Colour::hex("fbf8ff");
  float r = std::min(a.W, a.H) / 2 - 4;
  a.c.fill(ellipse(a.W / 2, a.H / 2 + 2, r * 1.02f, r * 0.94f), Colour::hex("d9cfe6"));
  a.c.fill(ellipse(a.W / 2, a.H / 2, r, r * 0.92f), pad);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      a.c.fill(circle(a.W / 2 + (i - 1) * r * 0.5f, a.H / 2 + (j - 1) * r * 0.45f, r * 0.07f), pad.darker(0.08f));
  if (wet) a.c.fill(ellipse(a.W * 0.4f, a.H * 0.38f, r * 0.35f, r * 0.2f), Colour{1, 1, 1, 0.7f});
}

void clipper(Art& a) {
  // Jaws at the left (the probe rides 75 px left of the middle; set on a nail the clipper turns a
  // quarter so the jaws point up at it); frame 2 is pressed shut.
  bool shut = a.arg == 2;
  float y = a.H * 0.5f, jaw = a.W * 0.19f;
  a.c.fill(capsule(a.W * 0.07f, y + a.H * 0.1f, a.W * 0.9f, y + a.H * 0.16f, a.H * 0.13f), kSteelDark);
  a.c.fill(capsule(a.W * 0.07f, y - a.H * 0.05f, a.W * 0.9f, y + a.H * 0.02f, a.H * 0.13f), kSteel);
  a.c.fill(capsule(a.W * 0.12f, y - a.H * 0.08f, a.W * 0.8f, y - a.H * 0.05f, a.H * 0.03f), Colour{1, 1, 1, 0.5f});
  if (!shut) a.c.erase(polygon({{0, y + a.H * 0.03f}, {jaw, y + a.H * 0.05f}, {0, y + a.H * 0.07f}}));
  a.c.fill(circle(a.W * 0.9f, y + a.H * 0.06f, a.H * 0.1f), kSteelDark.darker(0.15f));
  // The lever: raised when open, pressed down when shut.
  float lift = shut ? 0.0f : a.H * 0.2f;
  a.c.fill(capsule(a.W * 0.27f, y - a.H * 0.16f, a.W * 0.93f, y - a.H * 0.16f - lift, a.H * 0.07f), kInk.lighter(0.25f));
  a.c.fill(circle(a.W * 0.27f, y - a.H * 0.12f, a.H * 0.07f), kInk);
}

void polishBrush(Art& a, bool art) {
  // Cap on top, the painting tip at the bottom: held turned 30 degrees, the tip is where the
  // probe rides below and left of the finger.
  Colour paint = a.col;
  float cx = a.W * 0.5f, tipY = a.H * (art ? 0.955f : 0.93f);
  Shape cap = box(cx, a.H * 0.26f, a.W * 0.24f, a.H * 0.24f, a.W * 0.1f);
  a.c.fill(cap, art ? Colour::hex("ffb02e") : kInk);
  if (art)
    for (int i = 0; i < 4; ++i) a.c.fill(intersect(cap, box(cx, a.H * (0.08f + 0.12f * i), a.W, a.H * 0.025f, 0, -20)), Colour::hex("ff6dc6"));
  a.c.fill(intersect(cap, box(cx - a.W * 0.1f, a.H * 0.26f, a.W * 0.05f, a.H * 0.2f, 3)), Colour{1, 1, 1, 0.35f});
  a.c.fill(box(cx, a.H * 0.53f, a.W * 0.18f, a.H * 0.04f, 3), kSteel);
  a.c.fill(capsule(cx, a.H * 0.55f, cx, tipY - a.H * 0.15f, a.W * 0.05f), kSteelDark);
  Shape tip = unite(ellipse(cx, tipY - a.H * 0.09f, a.W * 0.2f, a.H * 0.09f), circle(cx, tipY - a.W * 0.06f, a.W * 0.09f));
  a.c.fill(tip, paint);
  a.c.fill(intersect(tip, ellipse(cx - a.W * 0.07f, tipY - a.H * 0.11f, a.W * 0.05f, a.H * 0.04f)), Colour{1, 1, 1, 0.5f});
}

// ---- containers: a back, the contents the scene puts in, a see-through front ----

const Colour kGlassTint = Colour::hex("aeddff").withAlpha(0.35f);
const Colour kGlassEdge = Colour::hex("d8efff").withAlpha(0.9f);

// The blender jug, 196 x 290, placed by its bottom middle: the base touches the bottom edge.
// Layers put in its middle (contents, lid) are drawn in its frame, so that they line up.
constexpr float kJugW = 196, kJugH = 290;
Shape jugInside(float ox, float oy, float inset) {
  return polygon({{ox + kJugW * 0.13f + inset, oy + kJugH * 0.07f}, {ox + kJugW * 0.87f - inset, oy + kJugH * 0.07f},
                  {ox + kJugW * 0.77f - inset, oy + kJugH * 0.83f - inset}, {ox + kJugW * 0.23f + inset, oy + kJugH * 0.83f - inset}});
}
// A layer of a W x H image centred on the jug: the jug's point (0, 0) in the layer's pixels.
float jugX(const Art& a) { return (a.W - kJugW) / 2; }
float jugY(const Art& a) { return (a.H - kJugH) / 2; }
Shape jugBody(const Art& a) { return jugInside(jugX(a), jugY(a), 0); }
void jugBack(Art& a) {
  a.c.fill(capsule(a.W * 0.84f, a.H * 0.2f, a.W * 0.95f, a.H * 0.3f, a.W * 0.04f), kSteelDark);
  a.c.fill(capsule(a.W * 0.95f, a.H * 0.3f, a.W * 0.92f, a.H * 0.6f, a.W * 0.04f), kSteelDark);
  a.c.fill(capsule(a.W * 0.92f, a.H * 0.6f, a.W * 0.8f, a.H * 0.68f, a.W * 0.04f), kSteelDark);
  a.c.fill(jugBody(a), kGlassTint);
  a.c.fill(polygon({{a.W * 0.13f, a.H * 0.07f}, {a.W * 0.04f, a.H * 0.035f}, {a.W * 0.17f, a.H * 0.1f}}), kGlassEdge);
  a.c.fill(box(a.W * 0.5f, a.H * 0.9f, a.W * 0.34f, a.H * 0.1f, a.W * 0.05f), kInk.lighter(0.2f));
  a.c.fill(box(a.W * 0.5f, a.H * 0.84f, a.W * 0.3f, a.H * 0.025f, 3), kSteel);
}
// The jug's contents while blending (frames shrink the fruit chunks) or pouring (level 0: lower).
void jugContents(Art& a, float level, int frame) {
  Shape inside = jugInside(jugX(a), jugY(a), 3);
  float top = jugY(a) + kJugH * (0.83f - 0.76f * level);
  Shape liquid = intersect(inside, box(a.W / 2, (top + a.H) / 2, a.W, (a.H - top) / 2));
  a.c.fill(liquid, a.col);
  a.c.fill(intersect(liquid, box(a.W / 2, top + 4, a.W, 4)), a.col.lighter(0.3f));
  float chunk = a.W * 0.07f * std::max(0.15f, 1 - frame / 10.0f);
  for (int i = 0; i < 9; ++i) {
    float t = (i * 0.37f + frame * 0.11f);
    float x = a.W * (0.3f + 0.4f * std::fmod(t * 1.7f, 1.0f)), y = top + (a.H - top) * (0.2f + 0.6f * std::fmod(t, 1.0f));
    a.c.fill(intersect(liquid, circle(x, y, chunk)), a.col.lighter(0.25f));
  }
  a.c.fill(intersect(liquid, ellipse(a.W * 0.5f, top + (a.H - top) * 0.3f, a.W * 0.2f, a.H * 0.03f)), a.col.darker(0.1f));
}
void jugFront(Art& a) {
  Shape body = jugBody(a);
  a.c.fill(outline(body, 4), kGlassEdge);
  a.c.fill(intersect(body, box(a.W * 0.24f, a.H * 0.45f, a.W * 0.035f, a.H * 0.3f, 4, -4)), Colour{1, 1, 1, 0.55f});
  for (int i = 0; i < 4; ++i) a.c.fill(box(a.W * 0.64f, a.H * (0.3f + 0.12f * i), a.W * 0.05f, 1.5f), kGlassEdge);
}
void jugLid(Art& a) {
  // Drawn in the jug's own frame: the scene puts the lid at the jug's middle.
  a.c.fill(box(a.W * 0.5f, a.H * 0.055f, a.W * 0.4f, a.H * 0.035f, 6), kInk.lighter(0.2f));
  a.c.fill(box(a.W * 0.5f, a.H * 0.02f, a.W * 0.08f, a.H * 0.02f, 4), kInk);
}
Shape tumbler(const Art& a, float inset) {
  return polygon({{a.W * 0.06f + inset, a.H * 0.05f + inset}, {a.W * 0.94f - inset, a.H * 0.05f + inset},
                  {a.W * 0.84f - inset, a.H * 0.97f - inset}, {a.W * 0.16f + inset, a.H * 0.97f - inset}});
}
void glassBack(Art& a) { a.c.fill(tumbler(a, 0), kGlassTint); }
void glassFront(Art& a) {
  a.c.fill(outline(tumbler(a, 2), 3.5f), kGlassEdge);
  a.c.fill(box(a.W * 0.5f, a.H * 0.93f, a.W * 0.32f, a.H * 0.03f, 3), kGlassEdge);
  a.c.fill(intersect(tumbler(a, 0), box(a.W * 0.27f, a.H * 0.45f, a.W * 0.04f, a.H * 0.3f, 3, -3)), Colour{1, 1, 1, 0.5f});
}
// What fills a glass or a jug: a flat colour with a lighter top, in the shape of the inside.
void drink(Art& a) {
  Shape s = tumbler(a, 1);
  a.c.fill(s, a.col);
  a.c.fill(intersect(s, box(a.W / 2, a.H * 0.08f, a.W, a.H * 0.04f)), a.col.lighter(0.3f));
  for (int i = 0; i < 5; ++i)
    a.c.fill(circle(a.W * (0.25f + 0.12f * i), a.H * (0.3f + 0.11f * ((i * 3) % 5)), a.W * 0.03f), a.col.lighter(0.2f));
}
// The rim runs low across the bowl so that what the scene puts in its middle shows above the front.
constexpr float kBowlRim = 0.56f;
Shape bowlShape(const Art& a) {
  return intersect(ellipse(a.W / 2, a.H * kBowlRim, a.W * 0.48f, a.H * 0.44f), box(a.W / 2, a.H * (kBowlRim + 1) / 2, a.W, a.H * (1 - kBowlRim) / 2));
}
void bowlBack(Art& a) {
  a.c.fill(ellipse(a.W / 2, a.H * kBowlRim, a.W * 0.48f, a.H * 0.2f), a.col.darker(0.15f));
  a.c.fill(ellipse(a.W / 2, a.H * (kBowlRim + 0.03f), a.W * 0.42f, a.H * 0.15f), a.col.darker(0.3f));
  a.c.fill(bowlShape(a), a.col);
}
void bowlFront(Art& a) {
  // Only the front wall, below the rim: what lies in the bowl shows above it.
  Shape wall = bowlShape(a);
  a.c.fill(wall, a.col);
  a.c.fill(intersect(wall, ellipse(a.W * 0.32f, a.H * 0.62f, a.W * 0.12f, a.H * 0.08f)), Colour{1, 1, 1, 0.35f});
  a.c.fill(box(a.W / 2, a.H * (kBowlRim + 0.01f), a.W * 0.46f, a.H * 0.02f, 2), a.col.lighter(0.25f));
}
// A heap of pieces of a fruit: small copies, turned, in a mound.
Canvas rowPicture(const std::string& file);
// Pieces are emoji, or with "@FILE" the pack's row FILE (slices on a bun).
void heap(Art& a) {
  auto p = split(a.param);
  int n = std::max(1, int(number(p, 1, 7)));
  bool row = !p[0].empty() && p[0][0] == '@';
  std::string svg = row ? "" : emojiSvg(p[0]);
  Canvas piece = row ? rowPicture(p[0].substr(1)) : Canvas(1, 1);
  float size = a.H * 0.62f;
  for (int i = 0; i < n; ++i) {
    int back = i < (n + 1) / 2 ? 0 : 1, inRow = back == 0 ? (n + 1) / 2 : n / 2, k = back == 0 ? i : i - (n + 1) / 2;
    float x = a.W * (0.5f + (k - (inRow - 1) / 2.0f) * (0.8f / std::max(1, (n + 1) / 2)));
    float y = a.H * (back == 0 ? 0.62f : 0.4f);
    float turn = float((i * 67) % 360);
    if (row)
      a.c.draw(piece, x, y, size / std::max(piece.width(), piece.height()), turn, piece.width() / 2.0f, piece.height() / 2.0f);
    else
      drawSvg(a.c, svg, x - size / 2, y - size / 2, size, size, turn);
  }
}
void straw(Art& a, bool resting) {
  Colour stripe = Colour::hex("ff6dc6");
  float r = a.W * 0.3f, cx = a.W / 2;
  Shape s = unite(capsule(cx, a.H * 0.18f, cx, a.H - r - 2, r),
                  capsule(cx, a.H * 0.18f, cx + a.W * 0.12f, r + 2, r));
  a.c.fill(s, kWhite);
  for (int i = 0; i < 12; ++i) a.c.fill(intersect(s, box(cx, a.H * (0.04f + i * 0.085f), a.W, a.H * 0.022f, 0, -25)), stripe);
  if (resting) dropShadow(a.c, 3, 4, 0.3f);
}
void milkCarton(Art& a, bool resting) {
  // A gable-top carton: the spout at the top left is where the milk comes out.
  float l = a.W * 0.12f, r = a.W * 0.86f, roof = a.H * 0.22f;
  a.c.fill(box((l + r) / 2, (roof + a.H * 0.95f) / 2, (r - l) / 2, (a.H * 0.95f - roof) / 2, 4), kWhite);
  a.c.fill(polygon({{l, roof}, {r, roof}, {(l + r) / 2 + a.W * 0.1f, a.H * 0.07f}, {l + a.W * 0.08f, a.H * 0.07f}}), Colour::hex("d9e6f5"));
  a.c.fill(box(l + a.W * 0.1f, a.H * 0.06f, a.W * 0.12f, a.H * 0.04f, 2), kBlue);
  a.c.fill(box((l + r) / 2, a.H * 0.55f, (r - l) / 2, a.H * 0.14f), kBlue);
  Shape drop = unite(circle((l + r) / 2, a.H * 0.58f, a.W * 0.12f), polygon({{(l + r) / 2 - a.W * 0.1f, a.H * 0.55f},
                                                                             {(l + r) / 2 + a.W * 0.1f, a.H * 0.55f},
                                                                             {(l + r) / 2, a.H * 0.46f}}));
  a.c.fill(drop, kWhite);
  if (resting) dropShadow(a.c, 4, 5, 0.3f);
}

void spray(Art& a) {
  // Frame 1 sprays: a mist of drops leaves the nozzle at the top.
  std::string svg = mapSvgColours(emojiSvg("lotion-bottle"), [](const Colour& c) { return c.hueTurned(0.35f); });
  placeSvg(a.c, svg, a.W * 1.5f, 0, 0.5f, 0.1f, a.W * 0.45f, a.H * 0.22f);
  if (a.arg == 1)
    for (int i = 0; i < 7; ++i)
      a.c.fill(circle(a.W * (0.72f + 0.035f * (i % 3)), a.H * (0.04f + 0.025f * i), a.W * 0.035f), kBlue.lighter(0.4f));
}
void paintBrush(Art& a) {
  // Held by the handle a quarter up from the bottom on the right (its anchor); the tip works up
  // and to the left of the finger, at the top left of the picture; frames sway about it.
  float sway = (a.arg - 1) * 5.0f;
  placeSvg(a.c, emojiSvg("paintbrush"), a.H * 0.75f, 90 + sway, 0.12f, 0.86f, a.W * 0.25f, a.H * 0.3f);
}
void coconutDrink(Art& a, bool held) {
  drawSvgFitted(a.c, emojiSvg("coconut"), a.W * 0.05f, a.H * 0.28f, a.W * 0.9f, a.H * 0.7f);
  a.c.fill(capsule(a.W * 0.55f, a.H * 0.45f, a.W * 0.7f, a.H * 0.06f, a.W * 0.035f), Colour::hex("ff6dc6"));
  drawSvg(a.c, emojiSvg("hibiscus"), a.W * 0.12f, a.H * 0.25f, a.W * 0.32f, a.W * 0.32f);
  if (!held) dropShadow(a.c, 4, 5, 0.3f);
}
void spoon(Art& a) {
  // Held by the end of its handle at the top right; the scoop, where the probe rides and the
  // spoonful shows, lies in the middle of the picture.
  float hx = a.W * 0.85f, hy = a.H * 0.15f, sx = a.W * 0.5f, sy = a.H * 0.5f;
  float ang = std::atan2(sy - hy, sx - hx) * 180 / kPi, r = std::min(a.W, a.H) * 0.11f;
  a.c.fill(capsule(hx, hy, sx, sy, r * 0.26f), kSteelDark);
  a.c.fill(capsule(hx - r * 0.2f, hy + r * 0.1f, hx + (sx - hx) * 0.3f, hy + (sy - hy) * 0.3f, r * 0.34f), a.col);
  Shape scoop = rotated(ellipse(sx, sy, r * 1.35f, r), sx, sy, ang);
  a.c.fill(scoop, kSteel);
  a.c.fill(rotated(ellipse(sx, sy, r * 1.1f, r * 0.74f), sx, sy, ang), kSteelDark.lighter(0.25f));
}

// Make-up tools are held at a quarter of their height (their anchor), turned 30 degrees to the
// left, and work at the probe: dx, dy from the finger (y up) on screen, per category. In the
// picture that puts each tip straight above the grip.
struct MakeupTip {
  const char* name;
  float dx, dy;
};
constexpr MakeupTip kMakeupTips[] = {{"shadow", -60, 110}, {"liner", -70, 130}, {"mascara", -80, 130},
                                     {"lipstick", -70, 110}, {"blush", -40, 50}};
constexpr float kMakeupHeldTurn = -30;

void makeupTool(Art& a, const MakeupTip& tip) {
  const float th = kMakeupHeldTurn * kPi / 180;
  const float lx = tip.dx * std::cos(th) - tip.dy * std::sin(th), ly = tip.dx * std::sin(th) + tip.dy * std::cos(th);
  const float gx = a.W * 0.5f, gy = a.H * 0.75f;  // the anchor (0.5, 0.25), y up
  const float tx = gx + lx, ty = gy - ly;
  const float ux = (gx - tx) / std::hypot(gx - tx, gy - ty), uy = (gy - ty) / std::hypot(gx - tx, gy - ty);
  const float ex = gx + ux * a.H * 0.2f, ey = std::min(a.H - 8, gy + uy * a.H * 0.2f);  // the handle's end
  auto along = [&](float t) { return std::pair{tx + (ex - tx) * t, ty + (ey - ty) * t}; };
  std::string name = tip.name;
  if (name == "lipstick") {
    // The set's lipstick, its bullet in the colour, turned so the bullet is the tip.
    Colour col = a.col;
    std::string svg = mapSvgColours(emojiSvg("lipstick"), [&](const Colour& c) {
      if (c.r > 0.9f && c.g < 0.2f) return col;                  // the bullet
      if (c.r > 0.9f && c.g < 0.5f && c.b > 0.7f) return col.lighter(0.35f);  // its shine
      return c;
    });
    float deg = std::atan2(ty - gy, tx - gx) * 180 / kPi + 90;
    placeSvg(a.c, svg, std::hypot(ex - tx, ey - ty) * 1.05f, deg, 0.5f, 0.2f, tx, ty);
    return;
  }
  auto [mx, my] = along(0.42f);
  auto [fx, fy] = along(0.3f);
  if (name == "liner") {  // a pencil: coloured body, bare wood cone, a coloured point
    const float r = 7;
    a.c.fill(capsule(mx, my, ex, ey, r), a.col);
    a.c.fill(polygon({{tx, ty}, {mx - uy * r, my + ux * r}, {mx + uy * r, my - ux * r}}), Colour::hex("f3c07b"));
    a.c.fill(circle(tx + ux * 2, ty + uy * 2, 4.5f), a.col);
    return;
  }
  Colour handle = name == "mascara" ? a.col : Colour::hex("ffb2d9");
  a.c.fill(capsule(fx, fy, ex, ey, name == "mascara" ? 8.0f : 6.0f), handle);
  a.c.fill(capsule(fx, fy, fx + ux * 14, fy + uy * 14, 6.5f), kSteel);
  if (name == "mascara") {  // a thin stem and a dark spiral brush
    a.c.fill(capsule(tx, ty, fx, fy, 1.8f), kSteelDark);
    for (int i = 0; i < 6; ++i) {
      float t = i / 6.0f * 0.22f;
      a.c.fill(capsule(tx + (fx - tx) * t - uy * 7, ty + (fy - ty) * t + ux * 7, tx + (fx - tx) * t + uy * 7,
                       ty + (fy - ty) * t - ux * 7, 2.5f),
               kInk);
    }
    a.c.fill(circle(tx, ty, 4), kInk);
    return;
  }
  // A soft brush: a tuft of the colour at the tip (a round one for blush).
  float r = name == "blush" ? 14.0f : 8.0f;
  a.c.fill(capsule(tx + ux * r * 0.6f, ty + uy * r * 0.6f, fx, fy, r), a.col);
  a.c.fill(circle(tx + ux * r * 0.6f - uy * r * 0.3f, ty + uy * r * 0.6f + ux * r * 0.3f, r * 0.35f), a.col.lighter(0.4f));
}

void pMakeup(Art& a) {
  for (const MakeupTip& t : kMakeupTips)
    if (a.param == t.name) return makeupTool(a, t);
  std::fprintf(stderr, "assetgen: %s: no make-up tool \"%s\"\n", a.e.name.c_str(), a.param.c_str());
  std::abort();
}

// The milkshake mixer: the jug stands in the socket on top; the round button below is the one
// the child taps. Frame 2 runs: the button lights and the body hums.
void mixer(Art& a) {
  bool running = a.arg == 2;
  Colour body = Colour::hex("ff94bd"), dark = kInk.lighter(0.15f);
  Shape shell = polygon({{a.W * 0.16f, a.H * 0.2f}, {a.W * 0.84f, a.H * 0.2f}, {a.W * 0.95f, a.H * 0.97f}, {a.W * 0.05f, a.H * 0.97f}});
  a.c.fill(shell, body);
  a.c.fill(intersect(shell, box(a.W / 2, a.H * 0.9f, a.W, a.H * 0.08f)), body.darker(0.15f));
  a.c.fill(intersect(shell, box(a.W * 0.25f, a.H * 0.5f, a.W * 0.05f, a.H * 0.3f, 4)), Colour{1, 1, 1, 0.35f});
  a.c.fill(box(a.W * 0.59f, a.H * 0.16f, a.W * 0.32f, a.H * 0.05f, 6), dark);
  Colour button = running ? Colour::hex("5cc96b") : Colour::hex("f2545b");
  a.c.fill(circle(a.W * 0.5f, a.H * 0.73f, a.W * 0.16f), kWhite);
  a.c.fill(circle(a.W * 0.5f, a.H * 0.73f, a.W * 0.12f), button);
  a.c.fill(circle(a.W * 0.46f, a.H * 0.69f, a.W * 0.04f), Colour{1, 1, 1, 0.6f});
  if (running)
    for (float side : {-1.0f, 1.0f})
      for (int i = 0; i < 3; ++i)
        a.c.fill(capsule(a.W * (0.5f + side * 0.3f), a.H * (0.35f + 0.1f * i), a.W * (0.5f + side * 0.4f), a.H * (0.33f + 0.1f * i), 2.5f),
                 kWhite);
}
// The hand blender, held by its handle (anchor high up); its blade guard at the bottom is what
// the probe takes into the bowl. Frame 2 spins. The button in the handle's middle is a layer.
void handBlender(Art& a) {
  Colour shell = Colour::hex("b89cf2");
  a.c.fill(box(a.W / 2, a.H * 0.3f, a.W * 0.34f, a.H * 0.27f, a.W * 0.3f), shell);
  a.c.fill(box(a.W * 0.38f, a.H * 0.3f, a.W * 0.06f, a.H * 0.2f, 4), Colour{1, 1, 1, 0.35f});
  a.c.fill(box(a.W / 2, a.H * 0.6f, a.W * 0.26f, a.H * 0.035f, 5), kInk.lighter(0.2f));
  a.c.fill(box(a.W / 2, a.H * 0.74f, a.W * 0.08f, a.H * 0.12f), kSteel);
  Shape bell = intersect(ellipse(a.W / 2, a.H * 0.98f, a.W * 0.36f, a.H * 0.16f), box(a.W / 2, a.H * 0.9f, a.W, a.H * 0.08f));
  a.c.fill(bell, kSteelDark);
  a.c.fill(box(a.W / 2, a.H * 0.97f, a.W * 0.3f, a.H * 0.012f), kInk);
  if (a.arg == 2)
    for (float side : {-1.0f, 1.0f})
      a.c.fill(capsule(a.W * (0.5f + side * 0.38f), a.H * 0.86f, a.W * (0.5f + side * 0.46f), a.H * 0.92f, 2.5f), kSteelDark);
}
void powerButton(Art& a, bool on) {
  Colour c = on ? Colour::hex("5cc96b") : kSteelDark;
  if (on) a.c.fill(circle(a.W / 2, a.H / 2, a.W * 0.46f), c.withAlpha(0.35f));
  a.c.fill(circle(a.W / 2, a.H / 2, a.W * 0.32f), kWhite);
  a.c.fill(circle(a.W / 2, a.H / 2, a.W * 0.24f), c);
  a.c.fill(capsule(a.W / 2, a.H * 0.38f, a.W / 2, a.H * 0.52f, a.W * 0.04f), kWhite);
}

// A squeeze bottle of sauce: the sauce leaves the nozzle's tip at the top (turned over the bun).
void sauceBottle(Art& a) {
  Colour sauce = a.col;
  float nx = a.W * 0.56f;
  a.c.fill(box(a.W / 2, a.H * 0.62f, a.W * 0.38f, a.H * 0.34f, a.W * 0.2f), sauce);
  a.c.fill(box(a.W * 0.36f, a.H * 0.6f, a.W * 0.06f, a.H * 0.22f, 4), Colour{1, 1, 1, 0.35f});
  a.c.fill(box(a.W / 2, a.H * 0.64f, a.W * 0.26f, a.H * 0.1f, 6), kWhite);
  a.c.fill(circle(a.W / 2, a.H * 0.64f, a.W * 0.09f), sauce.lighter(0.2f));
  a.c.fill(box(a.W / 2, a.H * 0.22f, a.W * 0.26f, a.H * 0.07f, 5), kWhite);
  a.c.fill(polygon({{nx - a.W * 0.12f, a.H * 0.16f}, {nx + a.W * 0.12f, a.H * 0.16f}, {nx + a.W * 0.03f, a.H * 0.01f}, {nx - a.W * 0.03f, a.H * 0.01f}}),
           kWhite);
  a.c.fill(box(nx, a.H * 0.015f, a.W * 0.03f, a.H * 0.012f), sauce);
}

void sausage(Art& a) {
  Colour c = a.col;
  a.c.fill(capsule(a.W * 0.08f, a.H * 0.55f, a.W * 0.92f, a.H * 0.55f, a.H * 0.32f), c);
  a.c.fill(capsule(a.W * 0.14f, a.H * 0.42f, a.W * 0.86f, a.H * 0.42f, a.H * 0.08f), c.lighter(0.35f));
  for (int i = 1; i < 6; ++i) a.c.fill(capsule(a.W * i / 6.0f - 4, a.H * 0.72f, a.W * i / 6.0f + 4, a.H * 0.62f, 2), c.darker(0.2f));
}

// Hair tools for the styling buttons.
void hairDryer(Art& a) {
  Colour c = Colour::hex("b89cf2");
  a.c.fill(capsule(a.W * 0.55f, a.H * 0.5f, a.W * 0.5f, a.H * 0.9f, a.W * 0.08f), c.darker(0.2f));
  a.c.fill(ellipse(a.W * 0.45f, a.H * 0.36f, a.W * 0.3f, a.H * 0.2f), c);
  a.c.fill(box(a.W * 0.8f, a.H * 0.36f, a.W * 0.1f, a.H * 0.12f, 4), c.darker(0.1f));
  a.c.fill(ellipse(a.W * 0.88f, a.H * 0.36f, a.W * 0.04f, a.H * 0.12f), kInk);
  a.c.fill(circle(a.W * 0.38f, a.H * 0.33f, a.W * 0.09f), Colour{1, 1, 1, 0.5f});
}
void hairIron(Art& a, bool curler) {
  Colour c = Colour::hex("ff6dc6");
  a.c.fill(capsule(a.W * 0.2f, a.H * 0.85f, a.W * 0.42f, a.H * 0.52f, a.W * 0.07f), kInk.lighter(0.2f));
  if (curler) {
    a.c.fill(capsule(a.W * 0.42f, a.H * 0.52f, a.W * 0.82f, a.H * 0.14f, a.W * 0.1f), kSteel);
    a.c.fill(capsule(a.W * 0.4f, a.H * 0.47f, a.W * 0.72f, a.H * 0.16f, a.W * 0.04f), c);
  } else {
    for (float off : {-0.05f, 0.05f}) a.c.fill(capsule(a.W * (0.42f + off), a.H * (0.52f + off), a.W * (0.84f + off), a.H * (0.12f + off), a.W * 0.05f), c);
    a.c.fill(capsule(a.W * 0.47f, a.H * 0.47f, a.W * 0.79f, a.H * 0.17f, a.W * 0.02f), kSteel);
  }
}

// A shadow the size of the thing it lies under (the scene puts it at the thing's middle): a soft
// ellipse along the bottom edge.
void shadowUnder(Art& a) {
  for (int i = 0; i < 4; ++i)
    a.c.fill(ellipse(a.W / 2, a.H * 0.95f - 2, a.W * (0.46f - 0.03f * i), std::max(3.0f, a.H * (0.05f - 0.008f * i))),
             Colour{0.2f, 0.15f, 0.3f, 0.1f});
}

struct ToolPainter {
  const char* name;
  void (*paint)(Art&);
};
constexpr ToolPainter kTools[] = {
    {"shovel", [](Art& a) { shovel(a, false); }},
    {"shovel-rest", [](Art& a) { shovel(a, true); }},
    {"bucket", [](Art& a) { bucket(a, false); }},
    {"bucket-rest", [](Art& a) { bucket(a, true); }},
    {"knife", [](Art& a) { knife(a, false); }},
    {"knife-rest", [](Art& a) { knife(a, true); }},
    {"coconut-knife", coconutKnife},
    {"cream-tube", creamTube},
    {"soap", soapBar},
    {"shower", shower},
    {"towel", towel},
    {"nail-brush", nailBrush},
    {"remover", removerBottle},
    {"pad", [](Art& a) { cottonPad(a, false); }},
    {"pad-wet", [](Art& a) { cottonPad(a, true); }},
    {"clipper", clipper},
    {"polish-brush", [](Art& a) { polishBrush(a, false); }},
    {"art-brush", [](Art& a) { polishBrush(a, true); }},
    {"jug-back", jugBack},
    {"jug-front", jugFront},
    {"jug-lid", jugLid},
    {"jug-blend", [](Art& a) { jugContents(a, 0.62f, a.arg); }},
    {"jug-pour", [](Art& a) { jugContents(a, 0.3f, 10); }},
    {"glass-back", glassBack},
    {"glass-front", glassFront},
    {"drink", drink},
    {"bowl-back", bowlBack},
    {"bowl-front", bowlFront},
    {"straw", [](Art& a) { straw(a, false); }},
    {"straw-rest", [](Art& a) { straw(a, true); }},
    {"milk", [](Art& a) { milkCarton(a, false); }},
    {"milk-rest", [](Art& a) { milkCarton(a, true); }},
    {"spray", spray},
    {"mixer", mixer},
    {"sauce-bottle", sauceBottle},
    {"sausage", sausage},
    {"hand-blender", handBlender},
    {"power-on", [](Art& a) { powerButton(a, true); }},
    {"power-off", [](Art& a) { powerButton(a, false); }},
    {"shadow-under", shadowUnder},
    {"hair-dryer", hairDryer},
    {"flat-iron", [](Art& a) { hairIron(a, false); }},
    {"curling-iron", [](Art& a) { hairIron(a, true); }},
    {"paint-brush", paintBrush},
    {"coconut-drink", [](Art& a) { coconutDrink(a, false); }},
    {"coconut-drink-held", [](Art& a) { coconutDrink(a, true); }},
    {"spoon", spoon},
};

void pTool(Art& a) {
  auto p = split(a.param);
  if (p.size() > 1) a.arg = int(number(p, 1, 0));
  for (const ToolPainter& t : kTools)
    if (p[0] == t.name) return t.paint(a);
  std::fprintf(stderr, "assetgen: %s: no tool \"%s\"\n", a.e.name.c_str(), p[0].c_str());
  std::abort();
}

// An object on its own canvas, its visible part filling it: an emoji, or "@FILE" for the picture
// of another row of the pack (the tool a slot button hands out).
// The picture of the pack's row `file`, as the pack has it.
Canvas rowPicture(const std::string& file) {
  const Entry* row = manifestEntry(file);
  if (!row) {
    std::fprintf(stderr, "assetgen: no row %s to show\n", file.c_str());
    std::abort();
  }
  Canvas c(row->width, row->height);
  LabelPlace place;
  paintImage(*row, c, &place);
  return c;
}

Canvas objectPicture(const std::string& what, int w, int h) {
  if (!what.empty() && (what[0] == '@' || what[0] == '%')) {
    Canvas c(w, h);
    if (what[0] == '@') {
      c = rowPicture(what.substr(1));
    } else {
      Entry tool{what, "image", w, h, "tool:" + what.substr(1), "-", "-", 0};
      Art t{tool, c, float(w), float(h), Colour::hex("ff6dc6"), 0, what.substr(1)};
      pTool(t);
    }
    // Tools sit where their scene works with them; a button shows the whole tool, centred.
    Canvas::Bounds b = c.opaqueBounds();
    Canvas fitted(w, h);
    float s = std::min(float(w) / std::max(1, b.x1 - b.x0), float(h) / std::max(1, b.y1 - b.y0));
    fitted.draw(c, w / 2.0f, h / 2.0f, s, 0, (b.x0 + b.x1) / 2.0f, (b.y0 + b.y1) / 2.0f);
    return fitted;
  }
  Canvas c(w, h);
  drawSvgFitted(c, emojiSvg(what), 0, 0, float(w), float(h));
  return c;
}

// Small deterministic generator for speckles, bubbles and drops.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
};

void pCoat(Art& a) {
  auto p = split(a.param);
  std::string kind = p[0];
  Canvas base(int(a.W), int(a.H));
  if (p.size() > 1 && p[1].size() > 1) {
    Canvas row = rowPicture(p[1].substr(1));
    base.drawScaled(row, 0, 0, int(a.W), int(a.H));
  }
  Canvas layer(int(a.W), int(a.H));
  Lcg r{uint32_t(a.W * 131 + a.H * 7 + kind.size() * 977)};
  float m = std::min(a.W, a.H);
  Shape all = box(a.W / 2, a.H / 2, a.W / 2 + 1, a.H / 2 + 1);
  auto scatter = [&](int count, float rmin, float rmax, auto&& each) {
    for (int i = 0; i < count; ++i) {
      float x = r.next() * a.W, y = r.next() * a.H, rad = m * (rmin + (rmax - rmin) * r.next());
      each(x, y, rad);
    }
  };
  if (kind == "dust" || kind == "mud") {
    bool mud = kind == "mud";
    layer.fill(all, a.col.withAlpha(mud ? 0.45f : 0.22f));
    scatter(mud ? 40 : 70, 0.01f, mud ? 0.06f : 0.03f, [&](float x, float y, float rad) {
      layer.fill(ellipse(x, y, rad * 1.3f, rad), a.col.darker(0.25f).withAlpha(0.85f));
    });
  } else if (kind == "soap") {
    layer.fill(all, Colour{1, 1, 1, 0.3f});
    scatter(55, 0.02f, 0.06f, [&](float x, float y, float rad) {
      layer.fill(circle(x, y, rad), Colour{1, 1, 1, 0.55f});
      layer.fill(ring(x, y, rad, std::max(1.0f, rad * 0.2f)), Colour::hex("c9e9ff").withAlpha(0.95f));
      layer.fill(circle(x - rad * 0.35f, y - rad * 0.35f, rad * 0.2f), Colour{1, 1, 1, 1});
    });
  } else if (kind == "water") {
    layer.fill(all, a.col.withAlpha(0.2f));
    scatter(40, 0.012f, 0.03f, [&](float x, float y, float rad) {
      layer.fill(ellipse(x, y, rad * 0.8f, rad), a.col.withAlpha(0.75f));
      layer.fill(circle(x - rad * 0.25f, y - rad * 0.35f, rad * 0.25f), Colour{1, 1, 1, 0.9f});
    });
  } else if (kind == "cream") {
    layer.fill(all, a.col.withAlpha(0.85f));
    scatter(30, 0.03f, 0.07f, [&](float x, float y, float rad) { layer.fill(ring(x, y, rad, rad * 0.25f), a.col.lighter(0.4f)); });
  } else {  // paint: a fresh even colour with a shine
    layer.fill(all, a.col);
    layer.fill(ellipse(a.W * 0.35f, a.H * 0.3f, a.W * 0.2f, a.H * 0.06f), Colour{1, 1, 1, 0.35f});
  }
  // Only the picture's main surface takes the layer (the skin, not a sleeve; the hull, not a sail):
  // pixels far from the colour most of it is painted in are left clear.
  Colour main = mainColour(base);
  base.recolour([&](const Colour& c) {
    float d = std::fabs(c.r - main.r) + std::fabs(c.g - main.g) + std::fabs(c.b - main.b);
    return Colour{c.r, c.g, c.b, c.a * std::clamp((0.3f - d) / 0.1f, 0.0f, 1.0f)};
  });
  layer.maskBy(base);
  a.c.draw(layer, 0, 0);
}

// Closed lids over the eyes of the pack's row FILE (the scene shows this layer at FILE's middle
// for a moment to blink): the eyes are the darkest spots of its picture, one each side.
void pBlink(Art& a) {
  Canvas base(int(a.W), int(a.H));
  base.drawScaled(rowPicture(a.param.substr(1)), 0, 0, int(a.W), int(a.H));
  for (int side = 0; side < 2; ++side) {
    Canvas::Bounds b{int(a.W), int(a.H), 0, 0};
    Colour around{0, 0, 0, 0};
    for (int y = 0; y < int(a.H * 0.6f); ++y)
      for (int x = side * int(a.W) / 2; x < (side + 1) * int(a.W) / 2; ++x) {
        Colour c = base.at(x, y);
        if (c.a > 0.5f && c.luminance() < 0.16f)
          b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
      }
    if (b.x1 <= b.x0) continue;
    // The lid takes the colour just outside the eye.
    around = base.at(std::max(0, b.x0 - 3), (b.y0 + b.y1) / 2);
    if (around.a < 0.5f) around = averageColour(base);
    float cx = (b.x0 + b.x1) / 2.0f, cy = (b.y0 + b.y1) / 2.0f, rx = (b.x1 - b.x0) / 2.0f + 1.5f, ry = (b.y1 - b.y0) / 2.0f + 1.5f;
    a.c.fill(ellipse(cx, cy, rx, ry), Colour{around.r, around.g, around.b, 1});
    a.c.fill(intersect(outline(ellipse(cx, cy - ry * 0.6f, rx, ry), std::max(1.5f, ry * 0.35f)), box(cx, cy + ry, rx + 2, ry)),
             Colour::hex("1c1c1c"));
  }
}

void pTile(Art& a) {
  auto p = split(a.param);
  Shape tile = box(a.W / 2, a.H / 2, a.W / 2 - 3, a.H / 2 - 3, std::min(a.W, a.H) * 0.2f);
  a.c.fill(tile, Colour::hex("e6dcff"));
  a.c.fill(intersect(tile, box(a.W / 2, a.H * 0.8f, a.W, a.H * 0.25f)), Colour::hex("d4c6f7"));
  a.c.fill(outline(tile, 4), Colour::hex("ffffff"));
  float m = std::min(a.W, a.H) * 0.16f;
  Canvas pic = objectPicture(p[0], int(a.W - 2 * m), int(a.H - 2 * m));
  if (number(p, 1, 0) != 0) pic.recolour([&](const Colour& c) { return c.hueTurned(number(p, 1, 0)); });
  a.c.draw(pic, m, m);
}

// The item a dress-up tile shows (the param names the tile's row), without the tile: what the girl
// wears once the item has flown onto her, so she wears the piece the child tapped.
void pWorn(Art& a) {
  const Entry* row = manifestEntry(a.param);
  const std::string kTile = "tile:";
  if (!row || row->shape.compare(0, kTile.size(), kTile) != 0) {
    std::fprintf(stderr, "assetgen: %s: no tile row %s to wear\n", a.e.name.c_str(), a.param.c_str());
    std::abort();
  }
  auto p = split(row->shape.substr(kTile.size()));
  Canvas pic = objectPicture(p[0], int(a.W), int(a.H));
  if (number(p, 1, 0) != 0) pic.recolour([&](const Colour& c) { return c.hueTurned(number(p, 1, 0)); });
  a.c.draw(pic, 0, 0);
}

void pThink(Art& a) {
  Colour cloud{1, 1, 1, 1}, edge = Colour::hex("d4c6f7");
  Shape bubble = ellipse(a.W * 0.56f, a.H * 0.42f, a.W * 0.42f, a.H * 0.36f);
  for (int i = 0; i < 7; ++i) {
    float ang = i * 2 * kPi / 7;
    bubble = unite(bubble, circle(a.W * 0.56f + std::cos(ang) * a.W * 0.34f, a.H * 0.42f + std::sin(ang) * a.H * 0.27f, a.H * 0.14f));
  }
  a.c.fill(outline(bubble, 6), edge);
  a.c.fill(bubble, cloud);
  for (auto [x, y, r] : {std::tuple{0.14f, 0.86f, 0.05f}, {0.07f, 0.95f, 0.03f}}) {
    a.c.fill(circle(a.W * x, a.H * y, a.H * r + 3), edge);
    a.c.fill(circle(a.W * x, a.H * y, a.H * r), cloud);
  }
  auto p = split(a.param);
  float side = a.H * 0.5f;
  drawSvgFitted(a.c, emojiSvg(p[0]), a.W * 0.56f - side / 2, a.H * 0.42f - side / 2, side, side);
}

const PainterSet kObjects{{{"whole", pWhole},
                           {"rest", pRest},
                           {"held", pHeld},
                           {"cut", pCut},
                           {"bite", pBite},
                           {"part", pPart},
                           {"slice", pSlice},
                           {"heap", heap},
                           {"flap", pFlap},
                           {"mash", pMash},
                           {"tile", pTile},
                           {"worn", pWorn},
                           {"coat", pCoat},
                           {"blink", pBlink},
                           {"makeup", pMakeup},
                           {"think", pThink},
                           {"tool", pTool}}};

}  // namespace

}  // namespace assetgen
