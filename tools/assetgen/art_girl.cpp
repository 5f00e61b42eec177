// The figures' body parts in the flat style: a friendly face with eyes, brows, lashes and lips,
// hair that frames it, and limbs whose joints are round caps centred on the bones' pivots, so that
// nothing comes apart while the skeleton turns them.
#include <cmath>

#include "art_style.h"

namespace assetgen {

namespace {

using namespace style;

std::string hexCol(const Colour& c) { return hexOf(c); }

// ---- the head: 250 x 250 around the head's centre. The eyes sit 20 above the centre and 48 to
// either side, the mouth 40 below it; the irises are a slot of their own that moves in the whites.
void pHead(Art& a) {
  const std::string skin = hexCol(a.col), ear = hexCol(a.col.darker(0.14f));
  const bool girl = a.arg == 0;
  std::string b;
  for (float x : {16.0f, 234.0f}) b += fmt("<circle cx=\"%g\" cy=\"132\" r=\"19\" fill=\"%s\"/><circle cx=\"%g\" cy=\"132\" r=\"10\" fill=\"%s\"/>", x, skin.c_str(), x, ear.c_str());
  b += fmt("<ellipse cx=\"125\" cy=\"128\" rx=\"110\" ry=\"117\" fill=\"%s\"/>", skin.c_str());
  for (float x : {77.0f, 173.0f}) {
    float s = x < 125 ? -1 : 1;
    b += fmt("<ellipse cx=\"%g\" cy=\"108\" rx=\"27\" ry=\"25\" fill=\"%s\"/>", x, kWhite);
    // The upper lid line, thicker at the outer corner, with lashes for the girls.
    b += fmt("<path d=\"M%g 104 Q%g 74 %g 100\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", x - 28 * s, x, x + 28 * s,
             kInk);
    if (girl)
      for (int i = 0; i < 2; ++i)
        b += fmt("<path d=\"M%g %g q%g -6 %g -14\" fill=\"none\" stroke=\"%s\" stroke-width=\"3.5\" stroke-linecap=\"round\"/>", x + s * (22 + i * 4.0f),
                 94.0f + i * 6, s * 10, s * 12, kInk);
    b += fmt("<ellipse cx=\"%g\" cy=\"156\" rx=\"20\" ry=\"12\" fill=\"%s\" opacity=\"0.55\"/>", x + s * 8, kBlush);
  }
  b += fmt("<path d=\"M119 138 Q125 146 131 138\" fill=\"none\" stroke=\"%s\" stroke-width=\"5\" stroke-linecap=\"round\"/>", ear.c_str());
  drawDesign(a.c, 250, 250, b);
}

// The iris: dark round with a coloured ring and two highlights (46 x 34 slot, drawn square).
void pIris(Art& a) {
  float W = a.W, H = a.H, r = std::min(W, H) * 0.44f;
  std::string ring = hexCol(a.col), dark = hexCol(a.col.darker(0.55f));
  std::string b = fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2, H / 2, r, ring.c_str());
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2, H / 2, r * 0.62f, dark.c_str());
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2 - r * 0.35f, H / 2 - r * 0.38f, r * 0.3f, kWhite);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2 + r * 0.35f, H / 2 + r * 0.3f, r * 0.14f, kWhite);
  drawBody(a, b);
}

// Closed eyes: lids in the skin colour over both whites, each with a curved lash line.
void pBlink(Art& a) {
  const std::string skin = hexCol(a.col);
  float sx = a.W / 160, sy = a.H / 60;
  std::string b = fmt("<g transform=\"scale(%g %g)\">", sx, sy);
  for (float x : {32.0f, 128.0f}) {
    float s = x < 80 ? -1 : 1;
    b += fmt("<ellipse cx=\"%g\" cy=\"30\" rx=\"30\" ry=\"28\" fill=\"%s\"/>", x, skin.c_str());
    b += fmt("<path d=\"M%g 32 Q%g 50 %g 32\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", x - 26, x, x + 26, kInk);
    b += fmt("<path d=\"M%g 34 q%g 4 %g 10\" fill=\"none\" stroke=\"%s\" stroke-width=\"4\" stroke-linecap=\"round\"/>", x + s * 24, s * 6, s * 8, kInk);
  }
  drawBody(a, b + "</g>");
}

// An open smile: lips round a dark mouth with a tongue, so that a taller scale reads as talking.
void pMouth(Art& a) {
  const std::string lip = hexCol(a.col);
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 60, a.H / 30);
  b += fmt("<path d=\"M6 8 Q30 4 54 8 Q50 28 30 28 Q10 28 6 8 Z\" fill=\"%s\"/>", lip.c_str());
  b += "<path d=\"M11 10 Q30 8 49 10 Q45 23 30 23 Q15 23 11 10 Z\" fill=\"#9c2f4a\"/>";
  b += "<path d=\"M18 19 Q30 13 42 19 Q38 23 30 23 Q22 23 18 19 Z\" fill=\"#ff8a9a\"/>";
  b += "<path d=\"M12 9 Q30 12 48 9 L47 11 Q30 14 13 11 Z\" fill=\"#ffffff\"/>";
  drawBody(a, b + "</g>");
}

// Brows: two soft arcs in the hair colour.
void pBrows(Art& a) {
  const std::string c = hexCol(a.col.darker(0.15f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 150, a.H / 24);
  b += fmt("<path d=\"M8 18 Q27 2 48 12\" fill=\"none\" stroke=\"%s\" stroke-width=\"7\" stroke-linecap=\"round\"/>", c.c_str());
  b += fmt("<path d=\"M102 12 Q123 2 142 18\" fill=\"none\" stroke=\"%s\" stroke-width=\"7\" stroke-linecap=\"round\"/>", c.c_str());
  drawBody(a, b + "</g>");
}

// The hair behind the head (300 x 320, the head's centre 130 below the top): long hair falling to
// the shoulders, or with argument 1 a short crop round the top of the head.
void pHairBack(Art& a) {
  const std::string hair = hexCol(a.col), dark = hexCol(a.col.darker(0.18f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 300, a.H / 320);
  if (a.arg == 1) {
    b += fmt("<ellipse cx=\"150\" cy=\"122\" rx=\"128\" ry=\"118\" fill=\"%s\"/>", hair.c_str());
  } else {
    b += fmt("<path d=\"M150 6 C250 6 292 80 288 170 C286 230 296 280 280 312 Q250 320 226 300 L226 160 L74 160 L74 300 Q50 320 20 312 "
             "C4 280 14 230 12 170 C8 80 50 6 150 6 Z\" fill=\"%s\"/>",
             hair.c_str());
    b += fmt("<path d=\"M40 200 Q44 260 38 300 M262 200 Q256 260 262 300\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>",
             dark.c_str());
  }
  drawBody(a, b + "</g>");
}

// The hair over the forehead (270 x 110, its bottom 15 above the brows): a side-swept fringe, or
// with argument 1 a short tufted top.
void pFringe(Art& a) {
  const std::string hair = hexCol(a.col), light = hexCol(a.col.lighter(0.2f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 270, a.H / 110);
  if (a.arg == 1) {
    b += fmt("<path d=\"M20 96 C10 40 60 6 135 6 C210 6 262 40 250 96 Q230 70 205 78 Q190 56 165 70 Q145 50 120 68 Q95 52 80 74 Q55 62 45 84 "
             "Q30 80 20 96 Z\" fill=\"%s\"/>",
             hair.c_str());
  } else {
    b += fmt("<path d=\"M14 108 C6 40 60 4 135 4 C212 4 266 40 256 108 Q240 70 214 64 Q196 94 150 98 Q170 80 168 60 Q120 96 56 88 Q34 92 14 108 Z\" "
             "fill=\"%s\"/>",
             hair.c_str());
    b += fmt("<path d=\"M90 24 Q130 12 170 22\" fill=\"none\" stroke=\"%s\" stroke-width=\"8\" stroke-linecap=\"round\" opacity=\"0.7\"/>", light.c_str());
  }
  drawBody(a, b + "</g>");
}

// A limb or the neck: its ends are round caps, the upper one centred on the bone's pivot.
void pLimb(Art& a) {
  drawBody(a, fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.W, a.H, a.W / 2, hexCol(a.col).c_str()));
}

}  // namespace

const PainterSet kFigurePainters{{
    {"fig-head", pHead}, {"fig-iris", pIris},       {"fig-blink", pBlink}, {"fig-mouth", pMouth},
    {"fig-brows", pBrows}, {"fig-hairback", pHairBack}, {"fig-fringe", pFringe}, {"fig-limb", pLimb},
}};

}  // namespace assetgen
