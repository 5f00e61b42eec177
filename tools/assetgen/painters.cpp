/*
 * Draws a manifest row's picture from simple geometric shapes. paintImage turns the row into a
 * colour, an argument and a painter name, then tries the registered art painters, the built-in
 * table and last the "finish@part" layers, in that order. Positions are mostly fractions of the
 * canvas, so one painter serves pictures of different sizes. A part and the layers that cover it
 * are built from the same silhouette function or point table, which is what keeps nails, dirt and
 * soap aligned with the drawn hand. The registry and the manifest pointer are shared by all
 * threads without a lock, so both have to be filled before the workers start.
 */
#include "painters.h"

#include "closeups.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;

// What a painter gets: the canvas, its size, the main colour and the shape's argument (frame
// number, fill level in percent, count...).
struct Ctx {
  Canvas& c;
  // The canvas size in pixels, kept as floats so that the fractions below need no conversion.
  float W, H;
  Colour col;
  // The number after ":" in the shape, 0 when there is none. Painters read it in their own way: as
  // a frame, a percentage, an angle or a variant.
  int arg;
  // x() and y() turn fractions of the width and height into pixels, so shapes built with them
  // stretch with the picture.
  float x(float f) const { return f * W; }
  float y(float f) const { return f * H; }
  // Measures by the shorter side, for radii and line widths that must not stretch. On a 200 x 100
  // canvas x(0.5) is 100 but m(0.5) is 50.
  float m(float f) const { return f * std::min(W, H); }
  // A frame-dependent phase in 0..1 (frames 1..n of a family step round a cycle of 8).
  float phase() const { return arg > 0 ? float((arg - 1) % 8) / 8.0f : 0.0f; }
};

const Colour kInk{0.15f, 0.12f, 0.12f, 1};
const Colour kWhite{1, 1, 1, 1};
const Colour kSkin = Colour::hex("f2c8a8");

// The 32-bit FNV-1a hash. It depends on nothing but the bytes of the name, so colours and patterns
// derived from it stay the same from run to run; std::hash gives no such promise.
uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

// Small deterministic generator for speckles and bubbles.
struct Lcg {
  uint32_t s;
  // Advances the state and returns a number from 0 up to but not including 1. The same seed gives
  // the same series, so adding or removing a call changes every later value drawn from it.
  float next() {
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly; the result therefore cannot
    // round up to 1.
    return float(s >> 8) / float(1u << 24);
  }
};

// The common look of solid objects: a gradient from light to dark, then a dark rim on top of it.
// Details that should stay visible have to be drawn after this call.
void shaded(Ctx& k, const Shape& s, const Colour& c) {
  k.c.fillGradient(s, c.lighter(0.25f), c.darker(0.15f));
  // The rim is 2.5% of the shorter side but at least 1.5 pixels, so it stays visible on pictures
  // smaller than 60 pixels.
  k.c.fill(outline(s, std::max(1.5f, k.m(0.025f))), c.darker(0.45f));
}

// ---- silhouettes shared by a part and the layers that cover it ----

Shape handShape(const Ctx& k) {
  // Starts with the palm; the fingers are united with it so that a rim or a layer follows one
  // outline instead of crossing the joints.
  Shape s = ellipse(k.x(0.5f), k.y(0.68f), k.x(0.3f), k.y(0.24f));
  const float fx[5] = {0.16f, 0.33f, 0.5f, 0.67f, 0.84f};
  // The fingertips. kHandNails repeats these places slightly lower, 0.14 against 0.18 for the
  // second finger, so the two tables must be changed together.
  const float top[5] = {0.52f, 0.14f, 0.08f, 0.13f, 0.26f};
  for (int i = 0; i < 5; ++i) {
    // The first finger is the thumb: it starts lower on the palm and leans left by 0.06, from x
    // 0.16 to 0.10, which is the x of its nail.
    float baseY = i == 0 ? 0.72f : 0.55f;
    s = unite(s, capsule(k.x(fx[i]), k.y(baseY), k.x(fx[i] + (i == 0 ? -0.06f : 0)), k.y(top[i]), k.x(0.065f)));
  }
  return s;
}

// Nail positions of the hand silhouette (fingertips), in fractions.
using closeup::Pt;
const Pt kHandNails[5] = {{0.10f, 0.55f}, {0.33f, 0.18f}, {0.5f, 0.12f}, {0.67f, 0.17f}, {0.84f, 0.30f}};
const Pt kFootNails[5] = {{0.22f, 0.16f}, {0.38f, 0.11f}, {0.52f, 0.10f}, {0.65f, 0.12f}, {0.77f, 0.16f}};

Shape footShape(const Ctx& k) {
  Shape s = ellipse(k.x(0.5f), k.y(0.55f), k.x(0.32f), k.y(0.4f));
  for (const Pt& p : kFootNails) s = unite(s, circle(k.x(p.x), k.y(p.y + 0.05f), k.m(0.07f)));
  return s;
}

// An ellipse from 0.03 to 0.87 of the height joined to a rounded box from 0.55 to 0.95: round at
// the top and squarer at the bottom.
Shape nailShape(const Ctx& k) {
  return unite(ellipse(k.x(0.5f), k.y(0.45f), k.x(0.42f), k.y(0.42f)),
               box(k.x(0.5f), k.y(0.75f), k.x(0.42f), k.y(0.2f), k.m(0.1f)));
}

// The lower ellipse gives the full width, and the two raised ones at 0.35 and 0.65 leave the dip
// in the middle of the upper lip.
Shape lipsShape(const Ctx& k) {
  return unite(ellipse(k.x(0.5f), k.y(0.55f), k.x(0.45f), k.y(0.35f)),
               unite(ellipse(k.x(0.35f), k.y(0.38f), k.x(0.2f), k.y(0.25f)),
                     ellipse(k.x(0.65f), k.y(0.38f), k.x(0.2f), k.y(0.25f))));
}

Shape eyeShape(const Ctx& k) { return ellipse(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.4f)); }
Shape bodyShape(const Ctx& k) { return box(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.46f), k.m(0.2f)); }
Shape boatShape(const Ctx& k) {
  return polygon({{k.x(0.02f), k.y(0.35f)}, {k.x(0.98f), k.y(0.35f)}, {k.x(0.8f), k.y(0.95f)}, {k.x(0.2f), k.y(0.95f)}});
}
Shape bowlShape(const Ctx& k) {
  // The box keeps what lies below 0.3 of the height, so the ellipse becomes a bowl with a flat
  // rim. pBowl centres its opening on that same 0.3.
  return intersect(ellipse(k.x(0.5f), k.y(0.3f), k.x(0.48f), k.y(0.68f)), box(k.x(0.5f), k.y(0.65f), k.x(0.5f), k.y(0.35f)));
}
Shape roundShape(const Ctx& k) { return ellipse(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.46f)); }

// The close-up hand of the salon: wrist at the top, fingers pointing down, thumb on the right.
// Its nail points (fractions of the image, y down) are where the scene puts the nail targets.
using closeup::kSalonNails;
using closeup::kPalm;
using closeup::kToes;

// Palm and wrist first, then a capsule to each nail point. The nail layers read the same points,
// so a finger and its nail move together.
Shape salonHandShape(const Ctx& k) {
  Shape s = unite(ellipse(k.x(kPalm.x), k.y(kPalm.y), k.x(0.33f), k.y(0.22f)), box(k.x(0.52f), k.y(0.12f), k.x(0.22f), k.y(0.13f), k.m(0.1f)));
  for (int i = 0; i < 5; ++i) {
    const Pt& t = kSalonNails[i];
    // A finger starts 35% of the way from the palm's centre to its nail. For the third one that is
    // (0.475, 0.603), still inside the palm ellipse, so no gap opens between palm and finger.
    float bx = kPalm.x + (t.x - kPalm.x) * 0.35f, by = kPalm.y + (t.y - kPalm.y) * 0.35f;
    // The thumb is the thicker one, 0.09 against 0.075 of the shorter side.
    s = unite(s, capsule(k.x(bx), k.y(by), k.x(t.x), k.y(t.y), k.m(i == 0 ? 0.09f : 0.075f)));
  }
  return s;
}
// Builds the nails at five given points. Argument 0 takes them all, 1 to 5 just that nail, and a
// larger number leaves nothing on the canvas. `longer` stretches the nails away from the palm.
Shape nailsOf(const Ctx& k, const Pt* pts, float rx, float ry, float longer) {
  // A tiny circle far outside the canvas stands for an empty shape, so the loop can unite onto it
  // without treating the first nail differently.
  Shape s = circle(-100, -100, 1);
  for (int i = 0; i < 5; ++i) {
    if (k.arg > 0 && k.arg != i + 1) continue;
    const Pt& t = pts[i];
    // The direction from the palm's centre to the nail, made one long by dividing by l. A point
    // equal to kPalm would divide by zero, so the table must not hold one.
    float dx = t.x - kPalm.x, dy = t.y - kPalm.y, l = std::sqrt(dx * dx + dy * dy);
    // The far end moves by half of `longer`: with 0.09 the third nail's end goes from y 0.944 to
    // about 0.988. With 0 both ends coincide and the capsule is just a circle.
    float ex = t.x + dx / l * longer * 0.5f, ey = t.y + dy / l * longer * 0.5f;
    s = unite(s, capsule(k.x(t.x), k.y(t.y), k.x(ex), k.y(ey), k.m(rx)));
    s = unite(s, ellipse(k.x(t.x), k.y(t.y), k.m(rx), k.m(ry)));
  }
  return s;
}
Shape handNailShape(const Ctx& k) { return nailsOf(k, kSalonNails, 0.045f, 0.05f, 0); }
// Slightly narrower than the short nails and lengthened along each finger's own direction, so the
// thumb's nail grows sideways and the others mostly downwards.
Shape handLongNailShape(const Ctx& k) { return nailsOf(k, kSalonNails, 0.042f, 0.05f, 0.09f); }
Shape salonLegShape(const Ctx& k) {
  Shape s = unite(capsule(k.x(0.42f), k.y(0.0f), k.x(0.5f), k.y(0.78f), k.x(0.21f)), ellipse(k.x(0.58f), k.y(0.86f), k.x(0.3f), k.y(0.1f)));
  // The toes are circles centred 0.01 above the nail points, so each nail sits a little low on its
  // toe. The big toe has the larger radius.
  for (int i = 0; i < 5; ++i) s = unite(s, circle(k.x(kToes[i].x), k.y(kToes[i].y - 0.01f), k.x(i == 0 ? 0.075f : 0.055f)));
  return s;
}
// The argument works as for the hand: 0 for all the toes, 1 to 5 for one of them.
Shape toeNailShape(const Ctx& k) {
  Shape s = circle(-100, -100, 1);
  for (int i = 0; i < 5; ++i)
    if (k.arg == 0 || k.arg == i + 1) s = unite(s, ellipse(k.x(kToes[i].x), k.y(kToes[i].y), k.x(i == 0 ? 0.045f : 0.032f), k.y(0.016f)));
  return s;
}
// The same selection as toeNailShape, but each nail is stretched down and slightly right by a
// fixed step, not away from a palm.
Shape toeLongNailShape(const Ctx& k) {
  Shape s = circle(-100, -100, 1);
  for (int i = 0; i < 5; ++i)
    if (k.arg == 0 || k.arg == i + 1)
      s = unite(s, capsule(k.x(kToes[i].x), k.y(kToes[i].y), k.x(kToes[i].x + 0.01f), k.y(kToes[i].y + 0.04f), k.x(i == 0 ? 0.04f : 0.03f)));
  return s;
}
// The salon girl's legs in her own texture (500 x 1500, feet at the bottom).
Shape girlLegsShape(const Ctx& k) {
  // These three turn the girl's 500 x 1500 coordinates into canvas pixels. Y() also flips the
  // axis, while L() scales a vertical length without flipping it: on a 250 x 750 canvas Y(60) is
  // 720 and L(60) is 30.
  auto X = [&](float px) { return px * k.W / 500.0f; };
  auto Y = [&](float pyUp) { return k.H - pyUp * k.H / 1500.0f; };
  auto L = [&](float len) { return len * k.H / 1500.0f; };
  Shape s = circle(-100, -100, 1);
  // The legs reach up to 600, above the dress hem that pGirl draws at 560, so no gap shows between
  // skin and dress.
  for (float fx : {190.0f, 310.0f}) s = unite(s, unite(capsule(X(fx), Y(600), X(fx), Y(60), X(45)), ellipse(X(fx), Y(40), X(55), L(28))));
  return s;
}
// Five toes on each foot, 18 units apart and centred on the leg: round x 190 they lie at 154, 172,
// 190, 208 and 226. A radius of 7 leaves 4 units between neighbours.
Shape girlToesShape(const Ctx& k) {
  auto X = [&](float px) { return px * k.W / 500.0f; };
  auto Y = [&](float pyUp) { return k.H - pyUp * k.H / 1500.0f; };
  auto L = [&](float len) { return len * k.H / 1500.0f; };
  Shape s = circle(-100, -100, 1);
  for (float fx : {190.0f, 310.0f})
    for (int t = 0; t < 5; ++t) s = unite(s, ellipse(X(fx - 36 + 18 * t), Y(22), X(7), L(6)));
  return s;
}
Shape lidShape(const Ctx& k) {  // an upper eyelid crescent, for eye shadow
  // The second ellipse cuts away the lower part. On the centre line the lid remains from 0.05 to
  // 0.45 of the height and it gets thinner towards the corners.
  return subtract(ellipse(k.x(0.5f), k.y(0.6f), k.x(0.48f), k.y(0.55f)), ellipse(k.x(0.5f), k.y(0.85f), k.x(0.42f), k.y(0.4f)));
}

// Joins the name used after "@" in a shape to the function that builds that outline for a given
// canvas and argument.
struct Silhouette {
  const char* name;
  Shape (*make)(const Ctx&);
};
// A new row here can be combined with every finish at once, and knownShape accepts it without
// further changes.
const Silhouette kSilhouettes[] = {
    {"hand", handShape}, {"foot", footShape}, {"nail", nailShape}, {"lips", lipsShape}, {"eye", eyeShape},
    {"body", bodyShape}, {"boat", boatShape}, {"bowl", bowlShape}, {"round", roundShape},
    {"salonhand", salonHandShape}, {"handnail", handNailShape}, {"handlongnail", handLongNailShape},
    {"salonleg", salonLegShape}, {"toenail", toeNailShape}, {"toelongnail", toeLongNailShape},
    {"girllegs", girlLegsShape}, {"girltoes", girlToesShape}, {"lid", lidShape},
};

// Exact match on the name; null when there is no such part, which the callers treat as an unknown
// shape.
const Silhouette* findSilhouette(const std::string& n) {
  for (const auto& s : kSilhouettes)
    if (n == s.name) return &s;
  return nullptr;
}

// ---- finishes: how a layer covers a part ----

void speckle(Ctx& k, const Shape& part, const Colour& c, int count, float rmin, float rmax, bool ringOnly) {
  // The seed comes from the size and the argument, so a layer gets the same dots on each run and
  // two frames of one size get different ones.
  Lcg r{uint32_t(k.W * 131 + k.H * 7 + k.arg)};
  // The dots go onto a canvas of their own first. Clipping the real canvas to the part would also
  // cut away what has already been painted there.
  Canvas dots(int(k.W), int(k.H));
  for (int i = 0; i < count; ++i) {
    float x = r.next() * k.W, y = r.next() * k.H, rad = k.m(rmin + (rmax - rmin) * r.next());
    if (ringOnly) {
      // A bubble: a faint body in the given colour with a white rim of 18% of its radius, at least
      // one pixel wide.
      dots.fill(circle(x, y, rad), c.withAlpha(0.25f));
      dots.fill(ring(x, y, rad, std::max(1.0f, rad * 0.18f)), kWhite.withAlpha(0.9f));
    } else {
      dots.fill(circle(x, y, rad), c);
    }
  }
  // Dots may start partly or wholly outside the part; this cuts them off at its edge before they
  // are laid over the picture.
  dots.clip(part);
  k.c.drawScaled(dots, 0, 0, int(k.W), int(k.H));
}

// The shape moved by (dx, dy), and the shape shrunk by `by` pixels all round.
Shape shifted(const Shape& s, float dx, float dy) {
  // Asking the old shape about the point moved back by (dx, dy) moves the shape forward. The
  // bounds have to move as well, or the moved shape would be cut off. The distance function is
  // copied into the lambda, so the result does not depend on `s` staying alive.
  return {[d = s.dist, dx, dy](float x, float y) { return d(x - dx, y - dy); }, s.x0 + dx, s.y0 + dy, s.x1 + dx,
          s.y1 + dy};
}
Shape shrunk(const Shape& s, float by) {
  // Adding to the distance makes points near the edge count as outside. The old bounds are kept,
  // since they still enclose the smaller shape.
  return {[d = s.dist, by](float x, float y) { return d(x, y) + by; }, s.x0, s.y0, s.x1, s.y1};
}
// A glossy crescent along the upper left of every piece of the shape (each nail of a hand gets
// its own, wherever it lies).
void shine(Ctx& k, const Shape& s, float alpha) {
  // The crescent's width is 1.2% of the shorter side, with 1.5 pixels as the least so that small
  // pictures keep it.
  const float w = std::max(1.5f, k.m(0.012f));
  // Taking away a copy moved right and down leaves a thin strip along the upper left. The shape is
  // first shrunk by half the width, which keeps the strip off the outer edge.
  k.c.fill(subtract(shrunk(s, w * 0.5f), shifted(s, w, w * 1.2f)), kWhite.withAlpha(alpha));
}

using Finish = void (*)(Ctx&, const Shape&);
// Joins the name used before "@" to the function that covers a silhouette in that manner.
struct FinishDef {
  const char* name;
  Finish fn;
};
const FinishDef kFinishes[] = {
    {"solid",
     [](Ctx& k, const Shape& s) {
       // Colour, rim and shine are laid on in this order; a shine drawn earlier would disappear
       // under the fill.
       k.c.fill(s, k.col);
       k.c.fill(outline(s, 1.5f), k.col.darker(0.25f));
       shine(k, s, 0.8f);
     }},
    {"tint", [](Ctx& k, const Shape& s) { k.c.fill(s, k.col.withAlpha(0.8f)); }},
    {"gloss",
     [](Ctx& k, const Shape& s) {
       k.c.fill(s, k.col);
       shine(k, s, 0.6f);
     }},
    {"dirt", [](Ctx& k, const Shape& s) {
       // A weak tint covers the whole part, so it looks dirty between the spots too.
       k.c.fill(s, k.col.withAlpha(0.35f));
       speckle(k, s, k.col.darker(0.2f).withAlpha(0.8f), 45, 0.015f, 0.05f, false);
     }},
    {"soap", [](Ctx& k, const Shape& s) {
       // The film is white whatever the row's colour is; the colour tints just the bubbles.
       k.c.fill(s, kWhite.withAlpha(0.35f));
       speckle(k, s, k.col, 45, 0.03f, 0.08f, true);
     }},
    {"water", [](Ctx& k, const Shape& s) {
       k.c.fill(s, k.col.withAlpha(0.25f));
       speckle(k, s, k.col.withAlpha(0.8f), 30, 0.015f, 0.04f, false);
     }},
    {"mask", [](Ctx& k, const Shape& s) {
       k.c.fill(s, k.col.withAlpha(0.85f));
       speckle(k, s, k.col.darker(0.2f), 25, 0.02f, 0.05f, false);
     }},
    {"hit", [](Ctx& k, const Shape& s) { k.c.fill(s, k.col.withAlpha(0.5f)); }},
    {"art", [](Ctx& k, const Shape& s) {  // nail art: a colour with stripes and dots
       k.c.fill(s, k.col);
       // Twelve thin tilted stripes spread over the whole canvas and cut to the part, so several
       // nails share one continuous pattern.
       for (int i = 0; i < 12; ++i) k.c.fill(intersect(s, box(k.x(i / 12.0f), k.y(0.5f), k.x(0.012f), k.y(0.5f), 0, 35)), kWhite.withAlpha(0.8f));
       speckle(k, s, Colour::hex("ffe040"), 40, 0.006f, 0.012f, false);
       shine(k, s, 0.6f);
     }},
    {"blush", [](Ctx& k, const Shape& s) {
       // Six ellipses, each smaller than the last, at 18% opacity. One layer covers the rim and
       // all six overlap in the middle, about 70% together, which gives a soft edge without a
       // gradient.
       for (int i = 0; i < 6; ++i) k.c.fill(intersect(s, ellipse(k.x(0.5f), k.y(0.5f), k.x(0.5f - 0.07f * i), k.y(0.5f - 0.07f * i))), k.col.withAlpha(0.18f));
     }},
};

// "finish@part": a layer of the finish in the silhouette of the part.
bool paintLayer(Ctx& k, const std::string& painter) {
  // Splits "gloss@nail" at the "@" and looks up both halves. When one is unknown it returns false
  // and has drawn nothing.
  auto at = painter.find('@');
  if (at == std::string::npos) return false;
  const Silhouette* part = findSilhouette(painter.substr(at + 1));
  if (!part) return false;
  for (const auto& f : kFinishes)
    if (painter.compare(0, at, f.name) == 0 && at == std::strlen(f.name)) {
      // The outline is built with the layer's own argument, so "solid@handnail:2" colours just the
      // second nail.
      f.fn(k, part->make(k));
      return true;
    }
  return false;
}

// ---- painters ----

void pProbe(Ctx& k) { k.c.fill(box(k.x(0.5f), k.y(0.5f), k.x(0.5f), k.y(0.5f)), k.col.withAlpha(0.6f)); }
// The box reaches one pixel past each side, so its edge does not fall on the border pixels and
// they are covered like the rest.
void pDim(Ctx& k) { k.c.fill(box(k.x(0.5f), k.y(0.5f), k.x(0.5f) + 1, k.y(0.5f) + 1), k.col.withAlpha(0.7f)); }
void pDot(Ctx& k) {
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.46f)), k.col);
  k.c.fill(circle(k.x(0.4f), k.y(0.38f), k.m(0.14f)), kWhite.withAlpha(0.6f));
}
void pFull(Ctx& k, const Colour& top, const Colour& bottom, float split, const Colour& ground) {
  // The upper area runs from 0 to `split` and the lower one from there to 1. With 0.62 their
  // centres are 0.31 and 0.81. Each is a pixel larger than needed, so they overlap and no line
  // shows between them.
  k.c.fillGradient(box(k.x(0.5f), k.y(split / 2), k.x(0.5f) + 1, k.y(split / 2) + 1), top, bottom);
  k.c.fillGradient(box(k.x(0.5f), k.y((1 + split) / 2), k.x(0.5f) + 1, k.y((1 - split) / 2) + 1), ground.lighter(0.1f),
                   ground.darker(0.2f));
}
void pBackground(Ctx& k) {  // sky over ground, with a sun
  pFull(k, Colour::hex("8ccff5"), k.col.lighter(0.6f), 0.62f, k.col);
  k.c.fill(circle(k.x(0.85f), k.y(0.15f), k.m(0.08f)), Colour::hex("ffe070"));
  for (int i = 0; i < 3; ++i) {
    // The middle cloud hangs 0.05 lower than its neighbours.
    float cx = k.x(0.15f + 0.28f * i), cy = k.y(0.14f + 0.05f * (i % 2));
    k.c.fill(unite(ellipse(cx, cy, k.m(0.08f), k.m(0.035f)), circle(cx + k.m(0.02f), cy - k.m(0.025f), k.m(0.04f))),
             kWhite.withAlpha(0.9f));
  }
}
void pRoom(Ctx& k) {  // wall with stripes over a floor
  pFull(k, k.col.lighter(0.3f), k.col, 0.7f, k.col.darker(0.35f));
  for (int i = 0; i < 12; ++i)
    k.c.fill(box(k.x((i + 0.5f) / 12), k.y(0.35f), k.x(0.012f), k.y(0.35f)), k.col.lighter(0.45f).withAlpha(0.5f));
  // The skirting board is drawn last and covers the line where wall and floor meet.
  k.c.fill(box(k.x(0.5f), k.y(0.7f), k.x(0.5f) + 1, k.y(0.012f)), k.col.darker(0.5f));
}
void pSky(Ctx& k) { k.c.fillGradient(box(k.x(0.5f), k.y(0.5f), k.x(0.5f) + 1, k.y(0.5f) + 1), k.col, k.col.lighter(0.6f)); }
void pBand(Ctx& k) {  // a floor or ground strip with tiles that move with the frame
  k.c.fillGradient(box(k.x(0.5f), k.y(0.5f), k.x(0.5f), k.y(0.5f), k.m(0.04f)), k.col.lighter(0.2f), k.col.darker(0.3f));
  int n = 8;
  for (int i = 0; i < n; ++i) {
    // A frame adds 1/8 to the hue, which is also the step from one tile to the next, so from frame
    // to frame the colours appear to move along by one tile. Without a frame number the tiles are
    // fainter.
    float hue = float(i) / n + k.phase();
    k.c.fill(box(k.x((i + 0.5f) / n), k.y(0.5f), k.x(0.4f / n), k.y(0.3f), k.m(0.05f)),
             Colour::hsv(hue, 0.5f, 1).withAlpha(k.arg > 0 ? 0.5f : 0.25f));
  }
}
void pShadow(Ctx& k) { k.c.fill(ellipse(k.x(0.5f), k.y(0.5f), k.x(0.48f), k.y(0.42f)), Colour{0, 0, 0, 0.3f}); }
void pPopup(Ctx& k) {
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.48f), k.y(0.48f), k.m(0.08f));
  k.c.fill(s, k.col);
  k.c.fill(box(k.x(0.5f), k.y(0.52f), k.x(0.42f), k.y(0.4f), k.m(0.06f)), k.col.lighter(0.6f));
  k.c.fill(outline(s, k.m(0.03f)), k.col.darker(0.4f));
}
void pButton(Ctx& k) {
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.46f), k.m(0.22f));
  // The dark copy reaches down to 0.98 while the face ends at 0.96, so a thin strip of it shows
  // below as the button's thickness.
  k.c.fill(box(k.x(0.5f), k.y(0.53f), k.x(0.46f), k.y(0.45f), k.m(0.22f)), k.col.darker(0.45f));
  k.c.fillGradient(s, k.col.lighter(0.35f), k.col);
  k.c.fill(outline(s, k.m(0.04f)), kWhite.withAlpha(0.8f));
}
void pRoundButton(Ctx& k) {
  Shape s = ellipse(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.46f));
  k.c.fill(ellipse(k.x(0.5f), k.y(0.53f), k.x(0.46f), k.y(0.45f)), k.col.darker(0.45f));
  k.c.fillGradient(s, k.col.lighter(0.35f), k.col);
  k.c.fill(outline(s, k.m(0.05f)), kWhite.withAlpha(0.85f));
}
void pPlate(Ctx& k) {  // a text plate: ribbon banner
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.47f), k.y(0.4f), k.m(0.3f));
  // The two ribbon ends go first, so that the plate covers their inner edges.
  k.c.fill(polygon({{0, k.y(0.3f)}, {k.x(0.1f), k.y(0.5f)}, {0, k.y(0.85f)}, {k.x(0.15f), k.y(0.85f)}, {k.x(0.15f), k.y(0.3f)}}),
           k.col.darker(0.3f));
  k.c.fill(polygon({{k.W, k.y(0.3f)}, {k.x(0.9f), k.y(0.5f)}, {k.W, k.y(0.85f)}, {k.x(0.85f), k.y(0.85f)}, {k.x(0.85f), k.y(0.3f)}}),
           k.col.darker(0.3f));
  shaded(k, s, k.col);
}
void pBar(Ctx& k) {  // a bar; argument = fill percent of a bar drawn inside a frame (0: solid bar)
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.49f), k.y(0.45f), k.m(0.45f));
  shaded(k, s, k.col);
}
void pSpinner(Ctx& k) {
  for (int i = 0; i < 8; ++i) {
    // A frame turns the ring by an eighth, exactly the distance between two dots. As the dots grow
    // in size and opacity with i, the strongest one seems to move on by one place.
    float a = (i / 8.0f + k.phase()) * 2 * kPi;
    k.c.fill(circle(k.x(0.5f) + std::cos(a) * k.m(0.35f), k.y(0.5f) + std::sin(a) * k.m(0.35f), k.m(0.06f + 0.01f * i)),
             k.col.withAlpha(0.3f + 0.09f * i));
  }
}
void pHandHint(Ctx& k) {  // pointing hand: finger up-left, fist below
  Shape fist = box(k.x(0.55f), k.y(0.68f), k.x(0.33f), k.y(0.26f), k.m(0.15f));
  Shape finger = capsule(k.x(0.35f), k.y(0.55f), k.x(0.25f), k.y(0.1f), k.x(0.1f));
  Shape s = unite(fist, finger);
  shaded(k, s, kSkin);
  k.c.fill(ellipse(k.x(0.25f), k.y(0.1f), k.x(0.06f), k.y(0.04f)), Colour::hex("f7e0e0"));
}
void pArrow(Ctx& k) {
  // The outline points up. The argument is the angle by which it is turned about the middle of the
  // picture, with its sign reversed.
  shaded(k, rotated(polygon({{k.x(0.5f), k.y(0.04f)}, {k.x(0.95f), k.y(0.5f)}, {k.x(0.68f), k.y(0.5f)}, {k.x(0.68f), k.y(0.96f)},
                     {k.x(0.32f), k.y(0.96f)}, {k.x(0.32f), k.y(0.5f)}, {k.x(0.05f), k.y(0.5f)}}),
                 k.x(0.5f), k.y(0.5f), -float(k.arg)),
         k.col);
}
void pRing(Ctx& k) { k.c.fill(ring(k.x(0.5f), k.y(0.5f), k.m(0.42f), k.m(0.08f)), k.col); }
void pKnife(Ctx& k) {
  // Argument 90 selects an upright knife with an outline of its own, the handle below; other
  // values give the lying one with its handle on the left.
  if (k.arg == 90) {
    shaded(k, polygon({{k.x(0.25f), k.y(0.62f)}, {k.x(0.3f), k.y(0.03f)}, {k.x(0.75f), k.y(0.01f)}, {k.x(0.78f), k.y(0.62f)}}), Colour::hex("d0d8e0"));
    shaded(k, box(k.x(0.5f), k.y(0.81f), k.x(0.26f), k.y(0.18f), k.m(0.2f)), k.col);
    return;
  }
  Shape blade = polygon({{k.x(0.38f), k.y(0.25f)}, {k.x(0.97f), k.y(0.3f)}, {k.x(0.99f), k.y(0.55f)}, {k.x(0.38f), k.y(0.78f)}});
  Shape handle = box(k.x(0.19f), k.y(0.52f), k.x(0.18f), k.y(0.24f), k.m(0.2f));
  shaded(k, blade, Colour::hex("d0d8e0"));
  shaded(k, handle, k.col);
  for (float f : {0.1f, 0.2f, 0.3f}) k.c.fill(circle(k.x(f), k.y(0.52f), k.m(0.06f)), k.col.lighter(0.6f));
}
void pGlass(Ctx& k) {  // tall tumbler; argument = fill level in percent (0: empty glass)
  Shape glass = polygon({{k.x(0.06f), k.y(0.04f)}, {k.x(0.94f), k.y(0.04f)}, {k.x(0.8f), k.y(0.97f)}, {k.x(0.2f), k.y(0.97f)}});
  k.c.fill(glass, Colour{0.85f, 0.93f, 1, 0.35f});
  float level = k.arg > 0 ? k.arg / 100.0f : 0.6f;
  // The liquid is a box standing on the bottom edge and cut to the glass, so it follows the
  // sloping sides. At level 0.4 the box is centred at 0.8 and reaches from 0.6 to 1.
  Shape fillS = intersect(glass, box(k.x(0.5f), k.y(1 - level / 2), k.x(0.5f), k.y(level / 2)));
  k.c.fillGradient(fillS, k.col.lighter(0.2f), k.col.darker(0.1f));
  k.c.fill(outline(glass, k.m(0.03f)), Colour{0.5f, 0.6f, 0.7f, 0.9f});
  k.c.fill(box(k.x(0.25f), k.y(0.45f), k.x(0.03f), k.y(0.3f), k.m(0.03f)), kWhite.withAlpha(0.5f));
}
void pJug(Ctx& k) {
  Shape body = polygon({{k.x(0.1f), k.y(0.08f)}, {k.x(0.8f), k.y(0.08f)}, {k.x(0.72f), k.y(0.96f)}, {k.x(0.18f), k.y(0.96f)}});
  Shape handle = outline(box(k.x(0.84f), k.y(0.45f), k.x(0.12f), k.y(0.2f), k.m(0.1f)), k.m(0.07f));
  k.c.fill(handle, k.col.darker(0.3f));
  k.c.fill(body, Colour{0.85f, 0.93f, 1, 0.4f});
  // The liquid rises with the frame, from 0.35 of the height on frame 1 to 0.7 on frame 8, then
  // starts again.
  float level = 0.35f + 0.4f * k.phase();
  k.c.fill(intersect(body, box(k.x(0.5f), k.y(1 - level / 2), k.x(0.5f), k.y(level / 2))), k.col);
  if (k.arg > 0)  // blending swirl turns with the frame
    for (int i = 0; i < 3; ++i) {
      // Three blobs a third of a turn apart on a flat ellipse, which makes them look like they
      // circle inside the jug.
      float a = (k.phase() + i / 3.0f) * 2 * kPi;
      k.c.fill(circle(k.x(0.45f) + std::cos(a) * k.m(0.15f), k.y(0.75f) + std::sin(a) * k.m(0.08f), k.m(0.06f)),
               k.col.lighter(0.5f));
    }
  k.c.fill(outline(body, k.m(0.025f)), Colour{0.4f, 0.5f, 0.6f, 0.9f});
}
void pBowl(Ctx& k) {
  Shape s = bowlShape(k);
  shaded(k, s, k.col);
  k.c.fill(ellipse(k.x(0.5f), k.y(0.3f), k.x(0.46f), k.y(0.12f)), k.col.darker(0.35f));
  k.c.fill(box(k.x(0.5f), k.y(0.65f), k.x(0.4f), k.y(0.04f)), k.col.lighter(0.5f));
}
void pContent(Ctx& k) {  // heap of something in a container: lumpy mound
  // Width and argument go into the seed, so the lumps of one frame stay put between runs and
  // differ from those of the next frame.
  Lcg r{hashName(std::to_string(k.W) + std::to_string(k.arg))};
  Shape s = ellipse(k.x(0.5f), k.y(0.6f), k.x(0.48f), k.y(0.38f));
  k.c.fill(s, k.col);
  for (int i = 0; i < 14; ++i)
    k.c.fill(circle(k.x(0.15f + 0.7f * r.next()), k.y(0.35f + 0.45f * r.next()), k.m(0.06f + 0.06f * r.next())),
             k.col.mix(i % 2 ? kWhite : kInk, 0.2f + 0.1f * k.phase()));
}
void pTable(Ctx& k) {  // a table top across the lower part of the screen; the room shows above it
  // The table begins at this height, and what lies above is left transparent.
  const float top = 0.66f;
  k.c.fillGradient(box(k.x(0.5f), k.y((1 + top) / 2), k.x(0.5f) + 1, k.y((1 - top) / 2) + 1), k.col.lighter(0.15f),
                   k.col.darker(0.25f));
  for (int i = 1; i < 3; ++i)
    k.c.fill(box(k.x(0.5f), k.y(top + (1 - top) * i / 3.0f), k.x(0.5f) + 1, k.m(0.004f)), k.col.darker(0.3f));
  k.c.fill(box(k.x(0.5f), k.y(top), k.x(0.5f) + 1, k.m(0.012f)), k.col.darker(0.4f));
}
void pCloud(Ctx& k) {
  Shape s = unite(ellipse(k.x(0.5f), k.y(0.65f), k.x(0.46f), k.y(0.3f)),
                  unite(circle(k.x(0.35f), k.y(0.45f), k.m(0.3f)), circle(k.x(0.62f), k.y(0.4f), k.m(0.38f))));
  k.c.fill(s, k.col);
  k.c.fill(outline(s, k.m(0.03f)), k.col.darker(0.15f));
}
void pTree(Ctx& k) {
  // The trunk goes before the crown, so that the leaves cover its upper end.
  shaded(k, box(k.x(0.5f), k.y(0.78f), k.x(0.08f), k.y(0.21f), k.m(0.03f)), Colour::hex("8a5a30"));
  Shape crown = unite(circle(k.x(0.5f), k.y(0.3f), k.m(0.42f)),
                      unite(circle(k.x(0.28f), k.y(0.45f), k.m(0.25f)), circle(k.x(0.72f), k.y(0.45f), k.m(0.25f))));
  shaded(k, crown, k.col);
}
void pWater(Ctx& k) {  // water band whose waves move with the frame
  float ph = k.phase() * 2 * kPi;
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i <= 32; ++i) {
    float fx = i / 32.0f;
    // Two full waves fit across the width. The phase goes once round the circle in 8 frames, so
    // frame 8 leads smoothly back to frame 1.
    pts.push_back({k.x(fx), k.y(0.15f) + k.m(0.08f) * std::sin(fx * 4 * kPi + ph)});
  }
  // The wave runs from left to right, so the bottom right corner has to come before the left one;
  // the other way round the outline would cross itself.
  pts.push_back({k.W, k.H});
  pts.push_back({0, k.H});
  Shape s = polygon(pts);
  k.c.fillGradient(s, k.col.lighter(0.3f), k.col.darker(0.25f));
  for (int i = 0; i < 6; ++i) {
    // fmod brings a highlight that has drifted past the right edge back in at the left: 1.125
    // becomes 0.125.
    float fx = std::fmod(i / 6.0f + k.phase() / 3, 1.0f);
    k.c.fill(box(k.x(fx + 0.05f), k.y(0.45f + 0.08f * (i % 3)), k.x(0.04f), k.m(0.012f), k.m(0.012f)), kWhite.withAlpha(0.6f));
  }
}
void pBottle(Ctx& k) {
  Shape s = unite(box(k.x(0.5f), k.y(0.62f), k.x(0.44f), k.y(0.36f), k.m(0.15f)),
                  unite(box(k.x(0.5f), k.y(0.2f), k.x(0.18f), k.y(0.14f), k.m(0.05f)), ellipse(k.x(0.5f), k.y(0.28f), k.x(0.35f), k.y(0.1f))));
  shaded(k, s, k.col);
  k.c.fill(box(k.x(0.5f), k.y(0.05f), k.x(0.2f), k.y(0.05f), k.m(0.03f)), k.col.darker(0.4f));
  k.c.fill(box(k.x(0.5f), k.y(0.62f), k.x(0.36f), k.y(0.16f), k.m(0.05f)), kWhite.withAlpha(0.85f));
  // The drop has four sizes, 0.03 to 0.12 of the shorter side, and starts small again on frame 5.
  if (k.arg > 0)  // frames: a drop at the neck that grows
    k.c.fill(circle(k.x(0.5f), k.y(0.08f), k.m(0.03f + 0.03f * ((k.arg - 1) % 4))), k.col.lighter(0.5f));
}
void pFruit(Ctx& k) {  // round fruit with a leaf and a shine
  Shape s = ellipse(k.x(0.5f), k.y(0.55f), k.x(0.46f), k.y(0.42f));
  shaded(k, s, k.col);
  k.c.fill(ellipse(k.x(0.62f), k.y(0.1f), k.x(0.14f), k.y(0.07f)), Colour::hex("3c9a40"));
  k.c.fill(capsule(k.x(0.5f), k.y(0.16f), k.x(0.52f), k.y(0.03f), k.m(0.025f)), Colour::hex("6a4a20"));
  k.c.fill(ellipse(k.x(0.33f), k.y(0.38f), k.x(0.1f), k.y(0.07f)), kWhite.withAlpha(0.55f));
  // Eating frames: each later frame has one more bite out of it, round the right side.
  for (int b = 1; b < k.arg; ++b) {
    // The bites follow the fruit's edge from the upper right downwards, as y grows downwards and
    // the first angle is -0.75 radians. Frame 1 is whole and frame 3 has two bites. They are
    // erased, not painted over, so what lies behind shows through.
    float a = -1.2f + 0.45f * b;
    k.c.erase(circle(k.x(0.5f) + std::cos(a) * k.x(0.5f), k.y(0.55f) + std::sin(a) * k.y(0.45f), k.m(0.2f)));
  }
}
void pHalf(Ctx& k) {  // cut fruit: flesh with rind and seeds; argument = cut stage (fewer pieces)
  Shape s = ellipse(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.44f));
  // Centre and half width shrink by the same amount, so the left edge stays at 0.04 and the right
  // one moves in by 0.12 a stage. Stage 3 keeps 0.04 to 0.60.
  if (k.arg > 0) s = intersect(s, box(k.x(0.5f - 0.06f * k.arg), k.y(0.5f), k.x(0.46f - 0.06f * k.arg), k.y(0.5f)));
  k.c.fill(s, k.col.darker(0.2f));
  Shape flesh = intersect(s, ellipse(k.x(0.5f), k.y(0.5f), k.x(0.4f), k.y(0.38f)));
  k.c.fill(flesh, k.col.lighter(0.45f));
  for (int i = 0; i < 6; ++i) {
    float a = i * kPi / 3;
    // The seeds are cut to the flesh, so those in the part that has been removed disappear with
    // it.
    k.c.fill(intersect(flesh, ellipse(k.x(0.5f) + std::cos(a) * k.x(0.18f), k.y(0.5f) + std::sin(a) * k.y(0.18f), k.m(0.03f), k.m(0.05f))),
             kInk);
  }
}
void pHand(Ctx& k) {
  Shape s = handShape(k);
  shaded(k, s, k.col);
  // The nail points are those that go with handShape. The "hand" silhouette has the same outline,
  // so layers made for it fit this picture.
  for (const Pt& p : kHandNails)
    k.c.fill(ellipse(k.x(p.x), k.y(p.y + 0.02f), k.x(0.045f), k.y(0.035f)), Colour::hex("f8e4e4"));
}
void pFoot(Ctx& k) {
  Shape s = footShape(k);
  shaded(k, s, k.col);
  for (const Pt& p : kFootNails) k.c.fill(ellipse(k.x(p.x), k.y(p.y + 0.02f), k.m(0.04f), k.m(0.03f)), Colour::hex("f8e4e4"));
}
// Both names are in the tables above, so the result needs no check.
void pNail(Ctx& k) { paintLayer(k, "gloss@nail"); }
void pEye(Ctx& k) {  // an eye (white, iris, lash line)
  Shape s = eyeShape(k);
  k.c.fill(s, kWhite);
  // The iris is cut to the eye's outline, so on a flat picture the lids hide its top and bottom.
  k.c.fill(intersect(s, circle(k.x(0.5f), k.y(0.5f), k.m(0.4f))), k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.18f)), kInk);
  k.c.fill(circle(k.x(0.42f), k.y(0.4f), k.m(0.08f)), kWhite);
  k.c.fill(outline(s, k.m(0.06f)), kInk);
}
void pLids(Ctx& k) {  // closed eye / lash line: an arc with lashes
  // The box keeps the lower half of the ring, which leaves a downward curve with its lowest point
  // near 0.75. The lashes start at 0.7 so that they grow out of that line.
  Shape arc = intersect(outline(ellipse(k.x(0.5f), k.y(0.3f), k.x(0.45f), k.y(0.45f)), k.m(0.12f)), box(k.x(0.5f), k.y(0.75f), k.x(0.5f), k.y(0.25f)));
  k.c.fill(arc, k.col);
  for (int i = 0; i < 5; ++i) {
    float fx = 0.2f + 0.15f * i;
    k.c.fill(capsule(k.x(fx), k.y(0.7f), k.x(fx + 0.03f), k.y(0.95f), k.m(0.04f)), k.col);
  }
}
void pLips(Ctx& k) {
  Shape s = lipsShape(k);
  shaded(k, s, k.col);
  k.c.fill(box(k.x(0.5f), k.y(0.55f), k.x(0.38f), k.m(0.03f)), k.col.darker(0.4f));
}
void pBrows(Ctx& k) {
  // Each brow is the top of a large ring centred at 0.9; the box removes everything below 0.7.
  for (float cx : {0.22f, 0.78f})
    k.c.fill(intersect(outline(ellipse(k.x(cx), k.y(0.9f), k.x(0.2f), k.y(0.8f)), k.m(0.35f)), box(k.x(cx), k.y(0.3f), k.x(0.25f), k.y(0.4f))), k.col);
}
void pHairCap(Ctx& k) {  // hair seen from the front: a cap over the head with side locks
  // The second ellipse cuts the face out of the hair, and that hole stays transparent so a head
  // drawn behind can show.
  Shape cap = subtract(ellipse(k.x(0.5f), k.y(0.4f), k.x(0.48f), k.y(0.38f)), ellipse(k.x(0.5f), k.y(0.62f), k.x(0.36f), k.y(0.35f)));
  Shape locks = unite(box(k.x(0.1f), k.y(0.65f), k.x(0.09f), k.y(0.33f), k.m(0.08f)), box(k.x(0.9f), k.y(0.65f), k.x(0.09f), k.y(0.33f), k.m(0.08f)));
  shaded(k, unite(cap, locks), k.col);
}
void pStrand(Ctx& k) {
  std::vector<std::pair<float, float>> pts;
  // Thirteen points down the height, swinging from side to side. The capsules between them have
  // round ends that overlap, which hides the bends.
  for (int i = 0; i <= 12; ++i) pts.push_back({k.x(0.5f + 0.25f * std::sin(i * 0.8f)), k.y(i / 12.0f)});
  for (size_t i = 1; i < pts.size(); ++i)
    k.c.fill(capsule(pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, k.x(0.22f)), k.col);
}
// Declared here because kPainters names it, while its body comes after that table.
void pGirl(Ctx& k);
void pChair(Ctx& k) {
  shaded(k, box(k.x(0.5f), k.y(0.3f), k.x(0.42f), k.y(0.28f), k.m(0.15f)), k.col);
  shaded(k, box(k.x(0.5f), k.y(0.62f), k.x(0.48f), k.y(0.08f), k.m(0.06f)), k.col.darker(0.1f));
  k.c.fill(box(k.x(0.5f), k.y(0.82f), k.x(0.05f), k.y(0.14f)), Colour::hex("9098a0"));
  k.c.fill(box(k.x(0.5f), k.y(0.97f), k.x(0.3f), k.y(0.03f), k.m(0.02f)), Colour::hex("707880"));
}
void pFlag(Ctx& k) {  // pennant that waves with the frame
  k.c.fill(box(k.x(0.1f), k.y(0.5f), k.x(0.04f), k.y(0.5f)), Colour::hex("6a4a20"));
  // Just the free corner moves, up and down by 0.1 of the height; the two corners at the pole stay
  // fixed.
  float w = 0.1f * std::sin(k.phase() * 2 * kPi);
  shaded(k, polygon({{k.x(0.14f), k.y(0.05f)}, {k.x(0.95f), k.y(0.25f + w)}, {k.x(0.14f), k.y(0.5f)}}), k.col);
}
void pBucket(Ctx& k) {
  Shape s = polygon({{k.x(0.08f), k.y(0.2f)}, {k.x(0.92f), k.y(0.2f)}, {k.x(0.78f), k.y(0.97f)}, {k.x(0.22f), k.y(0.97f)}});
  // The handle goes first so that the bucket hides its lower half; the dark opening comes last,
  // over the rim.
  k.c.fill(outline(ellipse(k.x(0.5f), k.y(0.22f), k.x(0.4f), k.y(0.2f)), k.m(0.03f)), Colour::hex("707070"));
  shaded(k, s, k.col);
  k.c.fill(ellipse(k.x(0.5f), k.y(0.2f), k.x(0.42f), k.y(0.06f)), k.col.darker(0.35f));
}
void pShovel(Ctx& k) {
  shaded(k, box(k.x(0.5f), k.y(0.3f), k.x(0.08f), k.y(0.3f), k.m(0.05f)), Colour::hex("c08040"));
  shaded(k, unite(box(k.x(0.5f), k.y(0.72f), k.x(0.4f), k.y(0.14f), k.m(0.1f)), ellipse(k.x(0.5f), k.y(0.86f), k.x(0.4f), k.y(0.12f))), k.col);
}
void pSpeaker(Ctx& k) {
  // The large cone grows and shrinks by 2% of the shorter side over 8 frames.
  float pulse = 0.02f * std::sin(k.phase() * 2 * kPi);
  shaded(k, box(k.x(0.5f), k.y(0.5f), k.x(0.47f), k.y(0.47f), k.m(0.08f)), Colour::hex("303040"));
  k.c.fill(circle(k.x(0.5f), k.y(0.62f), k.m(0.3f + pulse)), k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.62f), k.m(0.12f)), k.col.darker(0.5f));
  k.c.fill(circle(k.x(0.5f), k.y(0.22f), k.m(0.1f)), k.col.lighter(0.3f));
}
void pLight(Ctx& k) {  // a glow whose brightness steps with the frame
  // Without a frame the light is steady at 0.8. With one it varies between 0.45 and 1; the added
  // 0.3 keeps frame 1 from being the darkest point, giving it about 0.61.
  float bright = k.arg > 0 ? 0.45f + 0.55f * std::fabs(std::sin(k.phase() * kPi + 0.3f)) : 0.8f;
  for (int i = 0; i < 8; ++i) {
    float r = 0.48f - i * 0.05f;
    // Eight ellipses from 0.48 down to 0.13, each lighter and more opaque than the one before, add
    // up to a bright centre with a faint rim.
    k.c.fill(ellipse(k.x(0.5f), k.y(0.5f), k.x(r), k.y(r)), k.col.lighter(i * 0.08f).withAlpha(0.12f * bright + 0.02f * i));
  }
}
void pBeam(Ctx& k) {  // a light cone from the top
  k.c.fillGradient(polygon({{k.x(0.4f), 0}, {k.x(0.6f), 0}, {k.W, k.H}, {0, k.H}}), k.col.withAlpha(0.45f), k.col.withAlpha(0.03f));
}
void pLobster(Ctx& k) {
  Shape body = ellipse(k.x(0.5f), k.y(0.58f), k.x(0.28f), k.y(0.3f));
  Shape claws = unite(circle(k.x(0.14f), k.y(0.25f), k.m(0.16f)), circle(k.x(0.86f), k.y(0.25f), k.m(0.16f)));
  // A narrow slot is cut into the top of both claws before they join the body, so the rim drawn by
  // shaded() follows the slot too.
  claws = subtract(claws, unite(box(k.x(0.14f), k.y(0.1f), k.x(0.03f), k.y(0.12f)), box(k.x(0.86f), k.y(0.1f), k.x(0.03f), k.y(0.12f))));
  for (int i = 0; i < 3; ++i) {
    float fy = 0.55f + 0.12f * i;
    // Each leg line runs across the full width; the body drawn afterwards hides its middle and
    // leaves a leg on either side.
    k.c.fill(capsule(k.x(0.1f), k.y(fy + 0.08f), k.x(0.9f), k.y(fy + 0.08f), k.m(0.02f)), k.col.darker(0.3f));
  }
  shaded(k, unite(body, claws), k.col);
  for (float fx : {0.4f, 0.6f}) {
    k.c.fill(circle(k.x(fx), k.y(0.42f), k.m(0.07f)), kWhite);
    k.c.fill(circle(k.x(fx), k.y(0.43f), k.m(0.035f)), kInk);
  }
}
void pGerm(Ctx& k) {  // spiky ball that wiggles with the frame
  float ph = k.phase() * 2 * kPi;
  Shape s = circle(k.x(0.5f), k.y(0.5f), k.m(0.28f));
  for (int i = 0; i < 8; ++i) {
    // Every spike swings by up to 0.2 radians, and adding i shifts its timing, so they do not all
    // move together.
    float a = i * kPi / 4 + 0.2f * std::sin(ph + i);
    s = unite(s, capsule(k.x(0.5f), k.y(0.5f), k.x(0.5f) + std::cos(a) * k.m(0.42f), k.y(0.5f) + std::sin(a) * k.m(0.42f), k.m(0.05f)));
  }
  shaded(k, s, k.col);
  for (float fx : {0.4f, 0.6f}) k.c.fill(circle(k.x(fx), k.y(0.45f), k.m(0.06f)), kInk);
}
void pClock(Ctx& k) {
  Shape s = circle(k.x(0.5f), k.y(0.5f), k.m(0.46f));
  // A face with twelve dots and no hands; the "handle" painter draws a hand as a picture of its
  // own.
  shaded(k, s, k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.38f)), kWhite);
  for (int i = 0; i < 12; ++i) {
    float a = i * kPi / 6;
    k.c.fill(circle(k.x(0.5f) + std::cos(a) * k.m(0.32f), k.y(0.5f) + std::sin(a) * k.m(0.32f), k.m(0.025f)), kInk);
  }
}
void pHandle(Ctx& k) {  // a clock hand or a stick pointing up from the centre
  k.c.fill(capsule(k.x(0.5f), k.y(0.9f), k.x(0.5f), k.y(0.1f), k.x(0.35f)), k.col);
}
void pThought(Ctx& k) {
  Shape s = unite(ellipse(k.x(0.55f), k.y(0.42f), k.x(0.43f), k.y(0.38f)),
                  unite(circle(k.x(0.15f), k.y(0.85f), k.m(0.07f)), circle(k.x(0.25f), k.y(0.75f), k.m(0.05f))));
  k.c.fill(s, kWhite);
  k.c.fill(outline(s, k.m(0.03f)), k.col.darker(0.3f));
  k.c.fill(circle(k.x(0.55f), k.y(0.42f), k.m(0.2f)), k.col);
}
void pSpoon(Ctx& k) {
  shaded(k, capsule(k.x(0.5f), k.y(0.35f), k.x(0.5f), k.y(0.96f), k.x(0.1f)), Colour::hex("b0b8c0"));
  shaded(k, ellipse(k.x(0.5f), k.y(0.2f), k.x(0.42f), k.y(0.18f)), k.col);
}
void pMixer(Ctx& k) {  // a machine: base, body and a head that spins with the frame
  shaded(k, box(k.x(0.5f), k.y(0.85f), k.x(0.45f), k.y(0.13f), k.m(0.08f)), k.col.darker(0.2f));
  shaded(k, box(k.x(0.5f), k.y(0.45f), k.x(0.3f), k.y(0.32f), k.m(0.1f)), k.col);
  // A frame turns the whisk by 45 degrees. Odd frames add another 0.8 radians, so neighbouring
  // frames look clearly different although the three arms repeat every 120 degrees.
  float a = k.phase() * 2 * kPi + (k.arg % 2) * 0.8f;
  for (int i = 0; i < 3; ++i) {
    float b = a + i * 2 * kPi / 3;
    k.c.fill(capsule(k.x(0.5f), k.y(0.45f), k.x(0.5f) + std::cos(b) * k.m(0.2f), k.y(0.45f) + std::sin(b) * k.m(0.2f), k.m(0.04f)), kWhite);
  }
}
void pSponge(Ctx& k) {
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.4f), k.m(0.2f));
  shaded(k, s, k.col);
  Lcg r{uint32_t(k.W + k.H)};
  for (int i = 0; i < 12; ++i) k.c.fill(intersect(s, circle(k.W * r.next(), k.H * r.next(), k.m(0.06f))), k.col.darker(0.25f));
}
void pBrush(Ctx& k) {  // handle + bristles; the head tilts with the frame
  // Frames 1 to 4 tilt by -15, -5, 5 and 15, then repeat; without a frame the brush is straight.
  float tilt = k.arg > 0 ? -15.0f + 10.0f * ((k.arg - 1) % 4) : 0;
  Shape handle = box(k.x(0.5f), k.y(0.65f), k.x(0.22f), k.y(0.33f), k.m(0.15f));
  // The head turns about (0.5, 0.32), where its lower edge meets the top of the handle, so the two
  // stay joined.
  Shape head = rotated(box(k.x(0.5f), k.y(0.17f), k.x(0.4f), k.y(0.15f), k.m(0.08f)), k.x(0.5f), k.y(0.32f), tilt);
  shaded(k, handle, k.col);
  shaded(k, head, k.col.lighter(0.6f));
}
void pComb(Ctx& k) {
  shaded(k, box(k.x(0.5f), k.y(0.2f), k.x(0.47f), k.y(0.16f), k.m(0.1f)), k.col);
  for (int i = 0; i < 10; ++i) k.c.fill(box(k.x(0.08f + i * 0.093f), k.y(0.6f), k.x(0.025f), k.y(0.3f), k.m(0.02f)), k.col.darker(0.1f));
}
void pScissors(Ctx& k) {
  // The blades open by 0, 6 and 12 in turn; a picture without a frame number uses 8. The loop
  // turns one blade each way by that angle.
  float open = k.arg > 0 ? 6.0f * ((k.arg - 1) % 3) : 8;
  for (float s : {-1.0f, 1.0f}) {
    Shape blade = rotated(polygon({{k.x(0.5f), k.y(0.55f)}, {k.x(0.45f), k.y(0.05f)}, {k.x(0.55f), k.y(0.05f)}}), k.x(0.5f), k.y(0.55f), s * open);
    shaded(k, blade, Colour::hex("c8d0d8"));
    k.c.fill(ring(k.x(0.5f + s * 0.2f), k.y(0.8f), k.m(0.14f), k.m(0.06f)), k.col);
  }
}
void pDryer(Ctx& k) {
  shaded(k, box(k.x(0.7f), k.y(0.75f), k.x(0.12f), k.y(0.24f), k.m(0.06f)), k.col.darker(0.2f));
  shaded(k, unite(box(k.x(0.45f), k.y(0.35f), k.x(0.4f), k.y(0.22f), k.m(0.2f)), box(k.x(0.1f), k.y(0.35f), k.x(0.08f), k.y(0.16f))), k.col);
}
void pTube(Ctx& k) {  // cream tube or lipstick: body and cap
  shaded(k, box(k.x(0.5f), k.y(0.62f), k.x(0.35f), k.y(0.36f), k.m(0.08f)), k.col);
  shaded(k, box(k.x(0.5f), k.y(0.14f), k.x(0.22f), k.y(0.13f), k.m(0.1f)), k.col.darker(0.3f));
}
void pTowel(Ctx& k) {
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.44f), k.m(0.08f));
  shaded(k, s, k.col);
  for (float fy : {0.25f, 0.75f}) k.c.fill(box(k.x(0.5f), k.y(fy), k.x(0.46f), k.y(0.05f)), k.col.lighter(0.5f));
}
void pTool(Ctx& k) {  // a generic tool: a rounded tag with a handle knob
  Shape s = unite(box(k.x(0.5f), k.y(0.58f), k.x(0.4f), k.y(0.36f), k.m(0.18f)), circle(k.x(0.5f), k.y(0.18f), k.m(0.16f)));
  shaded(k, s, k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.18f), k.m(0.06f)), kWhite.withAlpha(0.8f));
}
void pBox(Ctx& k) {  // a box; with argument 2 seen from its open side (a frame round its hollow)
  Shape s = box(k.x(0.5f), k.y(0.55f), k.x(0.46f), k.y(0.42f), k.m(0.05f));
  if (k.arg == 2) s = subtract(s, box(k.x(0.5f), k.y(0.55f), k.x(0.36f), k.y(0.32f), k.m(0.03f)));
  shaded(k, s, k.col);
  k.c.fill(box(k.x(0.5f), k.y(0.18f), k.x(0.46f), k.y(0.06f)), k.col.darker(0.2f));
}
void pHotdog(Ctx& k) {  // bun and sausage; frames take bites from the right end
  shaded(k, ellipse(k.x(0.5f), k.y(0.62f), k.x(0.48f), k.y(0.34f)), Colour::hex("e0b070"));
  shaded(k, capsule(k.x(0.12f), k.y(0.42f), k.x(0.88f), k.y(0.42f), k.y(0.16f)), k.col);
  for (int i = 0; i < 5; ++i) k.c.fill(capsule(k.x(0.2f + i * 0.14f), k.y(0.35f), k.x(0.27f + i * 0.14f), k.y(0.48f), k.m(0.03f)), Colour::hex("f0d020"));
  // Bites move in from the right by 0.1 and alternate between two heights for an uneven edge.
  // Frame 1 has none, as the loop starts at 1 and ends before the frame number.
  for (int b = 1; b < k.arg; ++b) k.c.erase(circle(k.x(1.02f - 0.1f * b), k.y(0.35f + 0.1f * (b % 2)), k.m(0.22f)));
}
void pPile(Ctx& k) {
  // The ellipse is centred on the bottom edge, and the box keeps its upper half as a mound that
  // stands flat on the ground.
  Shape s = intersect(ellipse(k.x(0.5f), k.y(1.0f), k.x(0.49f), k.y(0.95f)), box(k.x(0.5f), k.y(0.5f), k.x(0.5f), k.y(0.5f)));
  shaded(k, s, k.col);
  Lcg r{uint32_t(k.W * 3 + k.H)};
  for (int i = 0; i < 20; ++i) k.c.fill(intersect(s, circle(k.W * r.next(), k.H * (0.3f + 0.7f * r.next()), k.m(0.03f))), k.col.darker(0.2f));
}
void pBird(Ctx& k) {  // flying bird: wings up or down by frame
  // Odd frames raise the wing tips to 0.15 of the height; even ones, and 0, lower them to 0.8.
  float up = (k.arg % 2) ? -0.35f : 0.3f;
  Shape body = ellipse(k.x(0.5f), k.y(0.55f), k.x(0.2f), k.y(0.16f));
  Shape wings = unite(polygon({{k.x(0.45f), k.y(0.5f)}, {k.x(0.05f), k.y(0.5f + up)}, {k.x(0.35f), k.y(0.62f)}}),
                      polygon({{k.x(0.55f), k.y(0.5f)}, {k.x(0.95f), k.y(0.5f + up)}, {k.x(0.65f), k.y(0.62f)}}));
  shaded(k, unite(body, wings), k.col);
  k.c.fill(polygon({{k.x(0.68f), k.y(0.5f)}, {k.x(0.8f), k.y(0.56f)}, {k.x(0.68f), k.y(0.6f)}}), Colour::hex("f0a020"));
}
void pPanel(Ctx& k) {
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.48f), k.y(0.49f), k.m(0.12f));
  k.c.fill(s, k.col.withAlpha(0.92f));
  k.c.fill(outline(s, k.m(0.04f)), k.col.darker(0.4f));
  k.c.fill(box(k.x(0.5f), k.y(0.5f), k.x(0.4f), k.y(0.45f), k.m(0.1f)), k.col.lighter(0.5f).withAlpha(0.7f));
}
void pStar(Ctx& k) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 10; ++i) {
    // Ten corners alternate between the outer radius 0.48 and the inner 0.2. The start at a
    // quarter turn backwards puts the first point at the top, because y grows downwards.
    float a = -kPi / 2 + i * kPi / 5, r = (i % 2) ? 0.2f : 0.48f;
    pts.push_back({k.x(0.5f) + std::cos(a) * k.m(r), k.y(0.52f) + std::sin(a) * k.m(r)});
  }
  k.c.fill(polygon(pts), k.col);
}
void pSoft(Ctx& k) {  // soft round particle: bright centre fading out
  // Ten circles of 15% opacity share one centre. A point near the rim lies in one of them and the
  // middle in all ten, about 80% together, so the edge fades out.
  for (int i = 0; i < 10; ++i) k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.48f - 0.045f * i)), k.col.withAlpha(0.15f));
}
void pDrop(Ctx& k) {
  Shape s = unite(circle(k.x(0.5f), k.y(0.65f), k.m(0.32f)), polygon({{k.x(0.5f), k.y(0.03f)}, {k.x(0.8f), k.y(0.55f)}, {k.x(0.2f), k.y(0.55f)}}));
  k.c.fill(s, k.col);
  k.c.fill(circle(k.x(0.42f), k.y(0.6f), k.m(0.08f)), kWhite.withAlpha(0.7f));
}
void pBubble(Ctx& k) {
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.45f)), k.col.withAlpha(0.25f));
  k.c.fill(ring(k.x(0.5f), k.y(0.5f), k.m(0.44f), k.m(0.06f)), kWhite.withAlpha(0.9f));
  k.c.fill(circle(k.x(0.36f), k.y(0.34f), k.m(0.1f)), kWhite.withAlpha(0.9f));
}
void pConfetti(Ctx& k) { k.c.fill(box(k.x(0.5f), k.y(0.5f), k.x(0.45f), k.y(0.25f), k.m(0.05f), 20), k.col); }
void pBlob(Ctx& k) {  // fallback: a soft rounded object
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.46f), k.y(0.44f), k.m(0.3f));
  shaded(k, s, k.col);
}
void pCoconut(Ctx& k) {  // argument n > 0: only the n-th slice from the top (the layers a knife cuts away)
  Shape s = ellipse(k.x(0.5f), k.y(0.55f), k.x(0.46f), k.y(0.42f));
  // Slice n is 0.09 high and begins where the one before ends: the first covers 0.115 to 0.205,
  // the second 0.205 to 0.295. It stays at its place on the full canvas, so slices laid over each
  // other form the whole nut.
  if (k.arg > 0) s = intersect(s, box(k.x(0.5f), k.y(0.16f + 0.09f * (k.arg - 1)), k.x(0.5f), k.y(0.045f)));
  shaded(k, s, k.col);
  for (int i = 0; i < 8; ++i) k.c.fill(intersect(s, capsule(k.x(0.1f + 0.1f * i), k.y(0.2f), k.x(0.15f + 0.1f * i), k.y(0.9f), k.m(0.01f))), k.col.darker(0.3f));
  k.c.fill(intersect(s, ellipse(k.x(0.5f), k.y(0.2f), k.x(0.25f), k.y(0.08f))), Colour::hex("f4f0e0"));
}
void pEyeClose(Ctx& k) {  // an eye close-up: skin with a large eye in the middle
  Shape s = box(k.x(0.5f), k.y(0.5f), k.x(0.48f), k.y(0.46f), k.m(0.1f));
  shaded(k, s, kSkin);
  k.c.fill(ellipse(k.x(0.5f), k.y(0.5f), k.x(0.32f), k.y(0.2f)), kWhite);
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.17f)), k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.08f)), kInk);
  k.c.fill(outline(ellipse(k.x(0.5f), k.y(0.5f), k.x(0.32f), k.y(0.2f)), k.m(0.025f)), kInk);
}


// ---- figure parts (skeleton attachments and outfit pieces) ----
void pTop(Ctx& k) {  // a shirt; the argument picks the pattern so outfit pieces differ
  Shape s = unite(box(k.x(0.5f), k.y(0.55f), k.x(0.36f), k.y(0.44f), k.m(0.12f)),
                  polygon({{k.x(0.02f), k.y(0.35f)}, {k.x(0.3f), k.y(0.04f)}, {k.x(0.7f), k.y(0.04f)}, {k.x(0.98f), k.y(0.35f)},
                           {k.x(0.85f), k.y(0.45f)}, {k.x(0.15f), k.y(0.45f)}}));
  // The neckline is cut out before shading, so the rim follows it.
  s = subtract(s, ellipse(k.x(0.5f), k.y(0.02f), k.x(0.14f), k.y(0.08f)));
  shaded(k, s, k.col);
  Colour trim = k.col.darker(0.35f);
  // The pattern repeats every four: 1 and 5 are striped, 2 dotted, 3 has a diamond, and 4 a band
  // near the hem. Argument 0 shares the last case but is left plain.
  switch (k.arg % 4) {
    case 1:
      for (int i = 1; i < 5; ++i) k.c.fill(intersect(s, box(k.x(0.5f), k.y(i / 5.0f), k.x(0.5f), k.y(0.03f))), trim);
      break;
    case 2:
      // One counter runs over a grid of three by three: i % 3 is the column and i / 3 the row.
      for (int i = 0; i < 9; ++i) k.c.fill(intersect(s, circle(k.x(0.25f + 0.25f * (i % 3)), k.y(0.3f + 0.22f * (i / 3)), k.m(0.05f))), kWhite);
      break;
    case 3:
      k.c.fill(intersect(s, polygon({{k.x(0.5f), k.y(0.3f)}, {k.x(0.62f), k.y(0.55f)}, {k.x(0.5f), k.y(0.8f)}, {k.x(0.38f), k.y(0.55f)}})), trim);
      break;
    default:
      if (k.arg > 0) k.c.fill(intersect(s, box(k.x(0.5f), k.y(0.85f), k.x(0.5f), k.y(0.08f))), trim);
  }
}
void pGlasses(Ctx& k) {
  for (float cx : {0.27f, 0.73f}) {
    k.c.fill(ellipse(k.x(cx), k.y(0.5f), k.x(0.2f), k.y(0.38f)), k.col.withAlpha(0.35f));
    k.c.fill(outline(ellipse(k.x(cx), k.y(0.5f), k.x(0.2f), k.y(0.38f)), k.m(0.14f)), k.col.darker(0.2f));
  }
  k.c.fill(capsule(k.x(0.45f), k.y(0.4f), k.x(0.55f), k.y(0.4f), k.m(0.06f)), k.col.darker(0.2f));
}
void pCap(Ctx& k) {
  // The box cuts the tall ellipse at 0.84 of the height to form the dome, and the brim drawn next
  // covers that straight cut.
  shaded(k, intersect(ellipse(k.x(0.5f), k.y(0.85f), k.x(0.4f), k.y(0.8f)), box(k.x(0.5f), k.y(0.42f), k.x(0.5f), k.y(0.42f))), k.col);
  shaded(k, ellipse(k.x(0.5f), k.y(0.86f), k.x(0.49f), k.y(0.12f)), k.col.darker(0.2f));
  k.c.fill(circle(k.x(0.5f), k.y(0.08f), k.m(0.08f)), kWhite);
}
void pShoe(Ctx& k) {
  shaded(k, unite(ellipse(k.x(0.55f), k.y(0.65f), k.x(0.44f), k.y(0.32f)), box(k.x(0.35f), k.y(0.4f), k.x(0.25f), k.y(0.35f), k.m(0.15f))), k.col);
  k.c.fill(box(k.x(0.5f), k.y(0.92f), k.x(0.48f), k.y(0.07f), k.m(0.05f)), k.col.darker(0.45f));
}
void pBug(Ctx& k) {  // a small beetle
  // The legs are full-width lines drawn before the body, which hides their middle.
  for (int i = 0; i < 3; ++i)
    k.c.fill(capsule(k.x(0.1f), k.y(0.3f + 0.2f * i), k.x(0.9f), k.y(0.3f + 0.2f * i), k.m(0.04f)), kInk);
  shaded(k, ellipse(k.x(0.5f), k.y(0.55f), k.x(0.32f), k.y(0.4f)), k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.15f), k.m(0.14f)), kInk);
  k.c.fill(box(k.x(0.5f), k.y(0.6f), k.m(0.02f), k.y(0.32f)), kInk);
}
void pHead(Ctx& k) {
  // Just skin, cheeks and nose: eyes and mouth are not part of this picture.
  shaded(k, ellipse(k.x(0.5f), k.y(0.5f), k.x(0.47f), k.y(0.47f)), k.col);
  for (float cx : {0.22f, 0.78f}) k.c.fill(circle(k.x(cx), k.y(0.68f), k.m(0.07f)), Colour::hex("f59a9a").withAlpha(0.5f));
  k.c.fill(ellipse(k.x(0.5f), k.y(0.6f), k.x(0.03f), k.y(0.04f)), k.col.darker(0.15f));
}
// The centres of the round ends lie half the shorter side from the top and bottom, so the ends fit
// the picture. On 60 x 200 they are at y 30 and 170 with radius 27. A canvas no taller than wide
// gives a circle.
void pLimb(Ctx& k) { shaded(k, capsule(k.x(0.5f), k.m(0.5f), k.x(0.5f), k.H - k.m(0.5f), k.m(0.45f)), k.col); }
void pHairBack(Ctx& k) {
  if (k.arg == 1) {  // short hair: only round the top of the head
    shaded(k, ellipse(k.x(0.5f), k.y(0.4f), k.x(0.46f), k.y(0.36f)), k.col);
    return;
  }
  shaded(k, unite(ellipse(k.x(0.5f), k.y(0.42f), k.x(0.48f), k.y(0.4f)), box(k.x(0.5f), k.y(0.7f), k.x(0.46f), k.y(0.28f), k.m(0.2f))), k.col);
}
void pFringe(Ctx& k) {  // fringe: long bangs (0) or short spiky hair (1)
  if (k.arg == 1) {
    std::vector<std::pair<float, float>> pts = {{k.x(0.02f), k.y(0.95f)}};
    // Nine points zigzag between 0.35 and 0.05 of the height, so the odd ones are the tips. The
    // bottom left corner comes before them and the bottom right one after them, which keeps the
    // outline from crossing itself.
    for (int i = 0; i <= 8; ++i) pts.push_back({k.x(0.02f + 0.12f * i), k.y(i % 2 ? 0.05f : 0.35f)});
    pts.push_back({k.x(0.98f), k.y(0.95f)});
    shaded(k, polygon(pts), k.col);
    return;
  }
  Shape s = intersect(ellipse(k.x(0.5f), k.y(0.95f), k.x(0.5f), k.y(0.93f)), box(k.x(0.5f), k.y(0.5f), k.x(0.5f), k.y(0.5f)));
  // Five notches cut upwards from the bottom edge split the fringe into locks; they are 0.15 apart
  // and 0.14 wide, so a thin lock stays between them.
  for (int i = 0; i < 5; ++i) s = subtract(s, ellipse(k.x(0.2f + 0.15f * i), k.y(1.0f), k.x(0.07f), k.y(0.28f)));
  shaded(k, s, k.col);
}

void pSalonHand(Ctx& k) {
  shaded(k, salonHandShape(k), k.col);
  // A copy of the context with argument 0 makes the silhouette return all five nails. Passing `k`
  // on would draw a single nail whenever the row has an argument from 1 to 5.
  k.c.fill(handNailShape(Ctx{k.c, k.W, k.H, k.col, 0}), Colour::hex("f8e4e4"));
}
void pSalonLeg(Ctx& k) {
  shaded(k, salonLegShape(k), k.col);
  // Argument 0 for the same reason as on the hand: the leg shows all its toenails whatever its row
  // says.
  k.c.fill(toeNailShape(Ctx{k.c, k.W, k.H, k.col, 0}), Colour::hex("f8e4e4"));
}
void pSalonHair(Ctx& k) {  // hair around the salon girl's face: the face shows through its hole
  // The hair sprite sits at (223, 1179) on the girl, the face centre at (250, 1250) with radii 150 x 170.
  float cx = k.x(0.5f) + 27 * k.W / 420.0f, cy = k.y(0.5f) - 71 * k.H / 520.0f;
  // cx and cy are the face centre seen from the middle of the hair sprite: 250 - 223 = 27 to the
  // right, and 1250 - 1179 = 71 up, which is subtracted as y grows downwards. At 420 x 520 that is
  // (237, 189).
  Shape hair = unite(ellipse(cx, cy - k.y(0.04f), k.x(0.47f), k.y(0.4f)),
                     unite(box(k.x(0.16f), k.y(0.6f), k.x(0.15f), k.y(0.38f), k.m(0.12f)), box(k.x(0.9f), k.y(0.6f), k.x(0.1f), k.y(0.38f), k.m(0.1f))));
  Shape face = ellipse(cx, cy + k.y(0.05f), 150 * k.W / 420.0f, 150 * k.H / 520.0f);
  shaded(k, subtract(hair, face), k.col);
  // The strand lines run across the whole picture and are cut to the hair without the face, so
  // none of them crosses the opening.
  for (int i = 0; i < 5; ++i)
    k.c.fill(intersect(subtract(hair, face), capsule(k.x(0.1f + 0.18f * i), k.y(0.1f), k.x(0.05f + 0.18f * i), k.y(0.9f), k.m(0.008f))), k.col.darker(0.3f));
}
void pIris(Ctx& k) {
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.48f)), k.col);
  k.c.fill(circle(k.x(0.5f), k.y(0.5f), k.m(0.22f)), kInk);
  k.c.fill(circle(k.x(0.38f), k.y(0.36f), k.m(0.1f)), kWhite);
}
void pEyeWhite(Ctx& k) { k.c.fill(ellipse(k.x(0.5f), k.y(0.5f), k.x(0.48f), k.y(0.46f)), k.col); }
void pLiner(Ctx& k) {  // the upper lid line with a little wing
  k.c.fill(intersect(outline(ellipse(k.x(0.5f), k.y(0.8f), k.x(0.44f), k.y(0.6f)), k.m(0.2f)), box(k.x(0.5f), k.y(0.35f), k.x(0.5f), k.y(0.35f))), k.col);
  k.c.fill(polygon({{k.x(0.9f), k.y(0.45f)}, {k.x(1.0f), k.y(0.15f)}, {k.x(0.86f), k.y(0.3f)}}), k.col);
}
void pLashes(Ctx& k) {
  for (int i = 0; i < 7; ++i) {
    // The lashes fan out: `a` is negative on the left, zero for the middle one and positive on the
    // right, so the tips lean outwards.
    float fx = 0.14f + 0.12f * i, a = (fx - 0.5f) * 0.9f;
    k.c.fill(capsule(k.x(fx), k.y(0.75f), k.x(fx + a * 0.3f), k.y(0.1f), k.m(0.05f)), k.col);
  }
  k.c.fill(intersect(outline(ellipse(k.x(0.5f), k.y(1.1f), k.x(0.42f), k.y(0.4f)), k.m(0.1f)), box(k.x(0.5f), k.y(0.6f), k.x(0.5f), k.y(0.3f))), k.col);
}

// ---- full-screen layers that leave room for what lies behind them ----
void pFrame(Ctx& k) {  // a rectangular stage frame with bulbs that light in turn with the frame
  Shape outer = box(k.x(0.5f), k.y(0.5f), k.x(0.5f), k.y(0.5f), k.m(0.04f));
  // The opening, from 0.08 to 0.92 across and 0.1 to 0.9 down, is taken out of the frame, so that
  // the stage behind stays visible.
  Shape inner = box(k.x(0.5f), k.y(0.5f), k.x(0.42f), k.y(0.4f), k.m(0.03f));
  shaded(k, subtract(outer, inner), k.col);
  int n = 24;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / n;
    // The first 12 bulbs go along the top from left to right and the others back along the bottom.
    // Number 12 has t = 0.5 and starts at x 0.96, the bottom right.
    float x = t < 0.5f ? 0.04f + t * 2 * 0.92f : 0.96f - (t - 0.5f) * 2 * 0.92f;
    float y = t < 0.5f ? 0.05f : 0.95f;
    // Every second bulb is lit, and the next frame swaps the lit and the dark ones.
    bool lit = (i + k.arg) % 2 == 0;
    k.c.fill(circle(k.x(x), k.y(y), k.m(0.02f)), lit ? Colour::hex("fff080") : k.col.lighter(0.3f));
  }
}
void pSea(Ctx& k) {  // sea water across the middle of a full-screen layer; waves move with the frame
  float ph = k.phase() * 2 * kPi;
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i <= 32; ++i) {
    float fx = i / 32.0f;
    // Five full waves cross the screen. The band ends at 0.62, and everything above and below it
    // stays transparent for other layers.
    pts.push_back({k.x(fx), k.y(0.42f) + k.m(0.012f) * std::sin(fx * 10 * kPi + ph)});
  }
  pts.push_back({k.W, k.y(0.62f)});
  pts.push_back({0, k.y(0.62f)});
  Shape s = polygon(pts);
  k.c.fillGradient(s, k.col.lighter(0.3f), k.col.darker(0.2f));
  for (int i = 0; i < 10; ++i) {
    float fx = std::fmod(i / 10.0f + k.phase() / 4, 1.0f);
    k.c.fill(box(k.x(fx), k.y(0.47f + 0.05f * (i % 3)), k.x(0.03f), k.m(0.005f), k.m(0.005f)), kWhite.withAlpha(0.7f));
  }
}
void pTerrace(Ctx& k) {  // walls and a floor round an open middle where sky and sea show
  k.c.fillGradient(box(k.x(0.09f), k.y(0.5f), k.x(0.09f), k.y(0.5f) + 1), k.col.lighter(0.2f), k.col.darker(0.2f));
  k.c.fillGradient(box(k.x(0.91f), k.y(0.5f), k.x(0.09f), k.y(0.5f) + 1), k.col.lighter(0.2f), k.col.darker(0.2f));
  k.c.fill(box(k.x(0.5f), k.y(0.04f), k.x(0.5f) + 1, k.y(0.04f)), k.col.darker(0.25f));
  // The floor covers the lower 40% and is drawn after the walls, so it hides their lower ends.
  k.c.fillGradient(box(k.x(0.5f), k.y(0.8f), k.x(0.5f) + 1, k.y(0.2f) + 1), k.col.darker(0.1f), k.col.darker(0.35f));
  for (float fx : {0.18f, 0.82f}) k.c.fill(box(k.x(fx), k.y(0.5f), k.x(0.012f), k.y(0.5f)), k.col.darker(0.3f));
}
void pCountertop(Ctx& k) {  // a table top across the bottom of the screen
  // The surface starts at 0.6 of the height, and the light strip drawn next covers its front edge.
  Shape top = box(k.x(0.5f), k.y(0.8f), k.x(0.5f) + 1, k.y(0.2f) + 1);
  k.c.fillGradient(top, k.col.lighter(0.15f), k.col.darker(0.25f));
  k.c.fill(box(k.x(0.5f), k.y(0.605f), k.x(0.5f) + 1, k.y(0.012f)), k.col.lighter(0.4f));
  for (int i = 1; i < 5; ++i) k.c.fill(box(k.x(0.5f), k.y(0.62f + i * 0.075f), k.x(0.5f) + 1, k.m(0.003f)), k.col.darker(0.35f));
}
void pTreeSide(Ctx& k) {  // a tree at the left edge of a full-screen layer
  shaded(k, box(k.x(0.1f), k.y(0.72f), k.x(0.03f), k.y(0.26f), k.m(0.01f)), Colour::hex("8a5a30"));
  Shape crown = unite(circle(k.x(0.1f), k.y(0.3f), k.m(0.2f)), unite(circle(k.x(0.03f), k.y(0.42f), k.m(0.14f)), circle(k.x(0.19f), k.y(0.42f), k.m(0.14f))));
  shaded(k, crown, k.col);
}
void pPipe(Ctx& k) {  // a tall garden hose pipe held near its top, the nozzle (where the water comes out) on top
  shaded(k, box(k.x(0.62f), k.y(0.55f), k.x(0.12f), k.y(0.45f), k.m(0.1f)), k.col);
  shaded(k, polygon({{k.x(0.45f), k.y(0.1f)}, {k.x(0.8f), k.y(0.1f)}, {k.x(0.7f), k.y(0.01f)}, {k.x(0.55f), k.y(0.01f)}}), Colour::hex("c0c0c8"));
}

void pClipper(Ctx& k) {  // a nail clipper lying sideways; its jaws close on the second frame
  // `open` moves the two jaw tips apart: they stand at 0.37 and 0.63 of the height when open, and
  // at 0.43 and 0.57 on frame 2. The other end of both arms stays where it is.
  float open = k.arg == 2 ? 0.02f : 0.08f;
  shaded(k, polygon({{k.x(0.05f), k.y(0.45f - open)}, {k.x(0.95f), k.y(0.3f)}, {k.x(0.95f), k.y(0.42f)}, {k.x(0.05f), k.y(0.5f)}}), Colour::hex("c8d0d8"));
  shaded(k, polygon({{k.x(0.05f), k.y(0.55f + open)}, {k.x(0.95f), k.y(0.7f)}, {k.x(0.95f), k.y(0.58f)}, {k.x(0.05f), k.y(0.5f)}}), Colour::hex("b0b8c0"));
  k.c.fill(circle(k.x(0.85f), k.y(0.5f), k.m(0.1f)), k.col);
}

void pTweezers(Ctx& k) {  // two arms meeting at the top, tips apart at the bottom
  for (float s : {-1.0f, 1.0f})
    shaded(k, polygon({{k.x(0.5f), k.y(0.02f)}, {k.x(0.5f + s * 0.2f), k.y(0.05f)}, {k.x(0.5f + s * 0.38f), k.y(0.97f)}, {k.x(0.5f + s * 0.2f), k.y(0.97f)}}), k.col);
}

using PaintFn = void (*)(Ctx&);
struct Painter {
  const char* name;
  PaintFn fn;
  // Where a label suits this drawing. None makes the labeller skip the picture, even when labels
  // are switched on.
  LabelPlace label;
};

// The built-in painters by name. The order has no effect while names differ, as findPainter takes
// the first match. A registered art painter of the same name is chosen before the row here.
const Painter kPainters[] = {
    {"probe", pProbe, LabelPlace::None},          {"dim", pDim, LabelPlace::None},
    {"dot", pDot, LabelPlace::None},              {"background", pBackground, LabelPlace::Top},
    {"room", pRoom, LabelPlace::Top},             {"sky", pSky, LabelPlace::Top},
    {"band", pBand, LabelPlace::Centre},          {"shadow", pShadow, LabelPlace::None},
    {"popup", pPopup, LabelPlace::Top},           {"button", pButton, LabelPlace::Centre},
    {"roundbutton", pRoundButton, LabelPlace::Centre}, {"plate", pPlate, LabelPlace::Centre},
    {"bar", pBar, LabelPlace::Centre},            {"spinner", pSpinner, LabelPlace::None},
    {"handhint", pHandHint, LabelPlace::None},    {"arrow", pArrow, LabelPlace::None},
    {"ring", pRing, LabelPlace::None},            {"knife", pKnife, LabelPlace::Centre},
    {"glass", pGlass, LabelPlace::Centre},        {"jug", pJug, LabelPlace::Centre},
    {"bowl", pBowl, LabelPlace::Centre},          {"content", pContent, LabelPlace::Centre},
    {"table", pTable, LabelPlace::Top},           {"cloud", pCloud, LabelPlace::Centre},
    {"tree", pTree, LabelPlace::Centre},          {"water", pWater, LabelPlace::Centre},
    {"bottle", pBottle, LabelPlace::Centre},
    {"fruit", pFruit, LabelPlace::Centre},        {"half", pHalf, LabelPlace::Centre},
    {"hand", pHand, LabelPlace::Centre},          {"foot", pFoot, LabelPlace::Centre},
    {"nail", pNail, LabelPlace::None},            {"eye", pEye, LabelPlace::None},
    {"lids", pLids, LabelPlace::None},            {"lips", pLips, LabelPlace::None},
    {"brows", pBrows, LabelPlace::None},          {"haircap", pHairCap, LabelPlace::Top},
    {"strand", pStrand, LabelPlace::None},        {"girl", pGirl, LabelPlace::None},
    {"chair", pChair, LabelPlace::Centre},        {"flag", pFlag, LabelPlace::None},
    {"bucket", pBucket, LabelPlace::Centre},      {"shovel", pShovel, LabelPlace::Centre},
    {"speaker", pSpeaker, LabelPlace::Centre},    {"light", pLight, LabelPlace::Centre},
    {"beam", pBeam, LabelPlace::Top},             {"lobster", pLobster, LabelPlace::Centre},
    {"germ", pGerm, LabelPlace::None},            {"clock", pClock, LabelPlace::Centre},
    {"handle", pHandle, LabelPlace::None},        {"thought", pThought, LabelPlace::Centre},
    {"spoon", pSpoon, LabelPlace::Centre},        {"mixer", pMixer, LabelPlace::Centre},
    {"sponge", pSponge, LabelPlace::Centre},      {"brush", pBrush, LabelPlace::Centre},
    {"comb", pComb, LabelPlace::Centre},          {"scissors", pScissors, LabelPlace::Centre},
    {"dryer", pDryer, LabelPlace::Centre},        {"tube", pTube, LabelPlace::Centre},
    {"towel", pTowel, LabelPlace::Centre},        {"tool", pTool, LabelPlace::Centre},
    {"box", pBox, LabelPlace::Centre},            {"hotdog", pHotdog, LabelPlace::Centre},
    {"pile", pPile, LabelPlace::Centre},          {"bird", pBird, LabelPlace::None},
    {"panel", pPanel, LabelPlace::Top},           {"star", pStar, LabelPlace::None},
    {"soft", pSoft, LabelPlace::None},            {"drop", pDrop, LabelPlace::None},
    {"bubble", pBubble, LabelPlace::None},        {"confetti", pConfetti, LabelPlace::None},
    {"blob", pBlob, LabelPlace::Centre},          {"coconut", pCoconut, LabelPlace::Centre},
    {"eyeclose", pEyeClose, LabelPlace::Top},     {"top", pTop, LabelPlace::None},
    {"glasses", pGlasses, LabelPlace::None},      {"cap", pCap, LabelPlace::None},
    {"shoe", pShoe, LabelPlace::None},            {"bug", pBug, LabelPlace::None},
    {"head", pHead, LabelPlace::None},            {"limb", pLimb, LabelPlace::None},
    {"hairback", pHairBack, LabelPlace::None},    {"fringe", pFringe, LabelPlace::None},
    {"salonhand", pSalonHand, LabelPlace::Centre}, {"salonleg", pSalonLeg, LabelPlace::Centre},
    {"salonhair", pSalonHair, LabelPlace::None},  {"iris", pIris, LabelPlace::None},
    {"eyewhite", pEyeWhite, LabelPlace::None},    {"liner", pLiner, LabelPlace::None},
    {"lashes", pLashes, LabelPlace::None},        {"frame", pFrame, LabelPlace::None},
    {"sea", pSea, LabelPlace::None},              {"terrace", pTerrace, LabelPlace::Top},
    {"countertop", pCountertop, LabelPlace::None}, {"treeside", pTreeSide, LabelPlace::None},
    {"pipe", pPipe, LabelPlace::Centre},          {"clipper", pClipper, LabelPlace::None},
    {"tweezers", pTweezers, LabelPlace::None},
};

// The map lives inside a function so that it is created on first use. PainterSet objects may be
// built during static initialisation, when a map at file level in this file might not exist yet.
std::map<std::string, ArtPainter>& registered() {
  static std::map<std::string, ArtPainter> painters;
  return painters;
}

// A plain search by exact name; null sends the caller on to the "finish@part" layers.
const Painter* findPainter(const std::string& name) {
  for (const auto& p : kPainters)
    if (name == p.name) return &p;
  return nullptr;
}

// The salon girl, 500 x 1500, anchored at her feet. Her eyes, lips, brows and hair are separate
// sprites placed in this texture's coordinates (y up from the bottom edge): eyes at (309, 1273) and
// (187, 1273), lips at (250, 1175), brows at (250, 1316). The eye whites are drawn behind her, so
// the face has holes where they show through.
void pGirl(Ctx& k) {
  auto X = [&](float px) { return px * k.W / 500.0f; };
  auto Y = [&](float pyUp) { return k.H - pyUp * k.H / 1500.0f; };
  auto L = [&](float len) { return len * k.H / 1500.0f; };
  Colour dress = k.col;
  // The parts go from back to front: legs, dress, arms, sleeves, neck, head. The legs use the same
  // function as the "girllegs" silhouette, so layers made with it fit her.
  shaded(k, girlLegsShape(k), kSkin);
  shaded(k, polygon({{X(150), Y(1060)}, {X(350), Y(1060)}, {X(450), Y(560)}, {X(50), Y(560)}}), dress);
  k.c.fill(box(X(250), Y(600), X(185), L(12)), dress.darker(0.3f));
  for (float s : {-1.0f, 1.0f}) shaded(k, capsule(X(250 + s * 120), Y(1020), X(250 + s * 190), Y(650), X(34)), kSkin);
  // The sleeves repeat the upper part of the arms with a larger radius, 40 against 34, so they
  // cover the skin completely there.
  for (float s : {-1.0f, 1.0f}) shaded(k, capsule(X(250 + s * 110), Y(1040), X(250 + s * 150), Y(880), X(40)), dress);
  shaded(k, box(X(250), Y(1070), X(42), L(50)), kSkin);
  Shape head = ellipse(X(250), Y(1250), X(158), L(178));
  shaded(k, head, kSkin);
  // The eye holes are cut after the head has been filled; cut earlier, they would be painted over.
  // On a 500 x 1500 canvas the left one is centred at pixel (187, 227).
  for (float ex : {187.0f, 309.0f}) k.c.erase(ellipse(X(ex), Y(1273), X(33), L(20)));
  k.c.fill(ellipse(X(250), Y(1222), X(9), L(14)), kSkin.darker(0.12f));
  for (float ex : {150.0f, 350.0f}) k.c.fill(ellipse(X(ex), Y(1270), X(14), L(24)), kSkin.darker(0.08f));
}

}  // namespace

// Uses the row's hex colour when it has one. With fewer than six characters, such as "-", the hue
// comes from the file name instead, so each picture keeps its colour between runs and rows do not
// all look alike.
Colour entryColour(const Entry& e) {
  if (e.colour.size() >= 6 && e.colour != "-") return Colour::hex(e.colour);
  return Colour::hsv(float(hashName(e.name) % 360) / 360.0f, 0.55f, 0.9f);
}

namespace {
// Points to the caller's list and does not own it. It stays null until setManifest is called.
const std::vector<Entry>* gManifest = nullptr;
}  // namespace

// Has to be called before the workers start, as they read the pointer without a lock. The list
// must outlive its use here.
void setManifest(const std::vector<Entry>* entries) { gManifest = entries; }

// Finds another row by its full name, so that a picture can be made from it. Returns null for an
// unknown name or when no manifest is set. The result points into the list, so changing that list
// would make it invalid.
const Entry* manifestEntry(const std::string& name) {
  if (gManifest)
    for (const Entry& e : *gManifest)
      if (e.name == name) return &e;
  return nullptr;
}

// Adds art painters to the shared registry. The map has no lock, so this must not run while
// workers are painting.
PainterSet::PainterSet(std::initializer_list<std::pair<const char*, ArtPainter>> painters) {
  for (const auto& [name, fn] : painters)
    if (!registered().emplace(name, fn).second) {
      // Two art files claiming one name would draw either picture, depending on link order.
      std::fprintf(stderr, "assetgen: two painters are called \"%s\"\n", name);
      // Stopping at once makes the clash show up at the start of the program and not as a wrong
      // picture later.
      std::abort();
    }
}

// Answers whether paintImage can draw this shape, without drawing it. It looks in the same three
// places, so a new kind of lookup has to be added to both. The argument is cut off first:
// "solid@nail:3" is looked up as "solid@nail".
bool knownShape(const std::string& shape) {
  std::string p = shape.substr(0, shape.find(':'));
  if (registered().count(p) || findPainter(p)) return true;
  auto at = p.find('@');
  if (at == std::string::npos || !findSilhouette(p.substr(at + 1))) return false;
  for (const auto& f : kFinishes)
    if (p.compare(0, at, f.name) == 0 && at == std::strlen(f.name)) return true;
  return false;
}

// Lists the built-in painters in table order, then the registered ones in alphabetical order as
// the map keeps them. Combinations of finish and part are not included.
std::vector<std::string> painterNames() {
  std::vector<std::string> names;
  for (const auto& p : kPainters) names.push_back(p.name);
  for (const auto& [name, fn] : registered()) names.push_back(name);
  return names;
}

// Draws the row and reports where its label should go. `place` must not be null. It returns false
// for an unknown shape and then draws nothing.
bool paintImage(const Entry& e, Canvas& c, LabelPlace* place) {
  // The size comes from the canvas and not from the row, so the same row can be drawn at another
  // size.
  Ctx k{c, float(c.width()), float(c.height()), entryColour(e), e.argument()};
  std::string p = e.painter();
  if (auto art = registered().find(p); art != registered().end()) {
    // Art painters also get the argument as text, for names such as "emoji:red-apple", where the
    // number would be 0.
    Art a{e, c, k.W, k.H, k.col, k.arg, e.parameter()};
    art->second(a);
    *place = LabelPlace::Centre;
    return true;
  }
  if (const Painter* painter = findPainter(p)) {
    painter->fn(k);
    *place = painter->label;
    return true;
  }
  *place = LabelPlace::None;
  // Layers carry no label, since a text would lie over the part they are meant to cover.
  return paintLayer(k, p);
}

}  // namespace assetgen
