// The figures' body parts in the flat style: a friendly face with eyes, brows, lashes and lips,
// hair that frames it, and limbs whose joints are round caps centred on the bones' pivots, so that
// nothing comes apart while the skeleton turns them.
#include <algorithm>
#include <cmath>

#include "art_style.h"
#include "closeups.h"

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

// The hair behind the head (300 x 300, the head's centre 137 below the top): long hair falling in
// two locks beside the face to the shoulders, or with argument 1 a short crop round the top.
void pHairBack(Art& a) {
  const std::string hair = hexCol(a.col), dark = hexCol(a.col.darker(0.18f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 300, a.H / 300);
  if (a.arg == 1) {
    b += fmt("<ellipse cx=\"150\" cy=\"124\" rx=\"128\" ry=\"112\" fill=\"%s\"/>", hair.c_str());
  } else {
    b += fmt("<path d=\"M150 4 C240 4 294 70 290 160 C288 220 298 262 284 294 Q262 302 242 290 Q254 220 252 160 L48 160 Q46 220 58 290 "
             "Q38 302 16 294 C2 262 12 220 10 160 C6 70 60 4 150 4 Z\" fill=\"%s\"/>",
             hair.c_str());
    b += fmt("<path d=\"M30 190 Q34 240 30 280 M270 190 Q266 240 270 280\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>",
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
    b += fmt("<path d=\"M180 14 Q170 50 140 80 M120 20 Q100 50 66 76\" fill=\"none\" stroke=\"%s\" stroke-width=\"5\" stroke-linecap=\"round\" opacity=\"0.45\"/>",
             hexCol(a.col.darker(0.25f)).c_str());
    b += flower(222, 40, 22, kPink, kWhite);  // a hair clip
  }
  drawBody(a, b + "</g>");
}

// A limb: its ends are round caps, the upper one centred on the bone's pivot. Argument 1: the neck,
// in the shade under the chin; 2: an arm (narrower than its picture) ending in a round hand.
void pLimb(Art& a) {
  if (a.arg == 2) {
    float r = a.W * 0.42f, hand = a.W / 2;
    const std::string skin = hexCol(a.col);
    drawBody(a, fmt("<rect x=\"%g\" y=\"0\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/><circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>",
                    hand - r, 2 * r, a.H - hand, r, skin.c_str(), hand, a.H - hand, hand, skin.c_str()));
    return;
  }
  drawBody(a, fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.W, a.H, a.W / 2,
                  hexCol(a.arg == 1 ? a.col.darker(0.08f) : a.col).c_str()));
}

// ---- the salon girl: one 500 x 1500 picture, feet at the bottom, with her eyes, brows, lips and
// hair as sprites of their own placed in its space (y up from the bottom edge): eyes at (187, 1273)
// and (309, 1273), brows at (250, 1316), lips at (250, 1175), hair at (223, 1179). The eye whites
// lie behind her, so the face has almond holes where they show. The legs stay where the foot-spa
// layers expect them (x 190 and 310, feet 40 above the bottom).
constexpr float kSalonFaceX = 250, kSalonFaceY = 250, kSalonFaceRx = 140, kSalonFaceRy = 158;  // y down
// The eye holes are low enough for the 36-high closed-eye picture to cover them whole.
constexpr float kSalonEyeY = 1500 - 1273, kSalonEyeRx = 38, kSalonEyeRy = 14;

void pSalonGirl(Art& a) {
  const std::string dress = hexCol(a.col), dressDark = hexCol(a.col.darker(0.2f)), dressLight = hexCol(a.col.lighter(0.45f));
  std::string b = "<mask id=\"eyes\"><rect width=\"500\" height=\"1500\" fill=\"white\"/>";
  for (float x : {187.0f, 309.0f}) b += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"black\"/>", x, kSalonEyeY, kSalonEyeRx, kSalonEyeRy);
  b += "</mask><g mask=\"url(#eyes)\">";
  // Legs and feet.
  for (float x : {190.0f, 310.0f}) {
    b += fmt("<rect x=\"%g\" y=\"880\" width=\"90\" height=\"570\" rx=\"45\" fill=\"%s\"/>", x - 45, kSkin);
    b += fmt("<ellipse cx=\"%g\" cy=\"1460\" rx=\"55\" ry=\"28\" fill=\"%s\"/>", x, kSkin);
  }
  // Arms with hands, behind the dress's puffed sleeves.
  for (float s : {-1.0f, 1.0f}) {
    float sx = 250 + s * 125, hx = 250 + s * 185;
    b += fmt("<path d=\"M%g 500 L%g 830\" stroke=\"%s\" stroke-width=\"66\" stroke-linecap=\"round\"/>", sx, hx, kSkin);
    b += fmt("<circle cx=\"%g\" cy=\"850\" r=\"40\" fill=\"%s\"/>", hx, kSkin);
  }
  b += fmt("<rect x=\"208\" y=\"370\" width=\"84\" height=\"110\" rx=\"30\" fill=\"%s\"/>", kSkin);
  // The dress: bodice, belt and a skirt with a scalloped hem.
  b += fmt("<path d=\"M150 460 Q250 430 350 460 L372 660 L110 660 Z\" fill=\"%s\"/>", dress.c_str());
  std::string hem = "M110 640 L390 640 L460 920";
  for (int i = 0; i < 6; ++i) hem += fmt(" Q%g 960 %g 920", 460 - 70 * i - 35.0f, 460 - 70 * (i + 1.0f));
  b += fmt("<path d=\"%s Z\" fill=\"%s\"/>", hem.c_str(), dress.c_str());
  b += fmt("<path d=\"M50 905 Q250 935 460 905\" fill=\"none\" stroke=\"%s\" stroke-width=\"14\" stroke-linecap=\"round\"/>", dressLight.c_str());
  b += fmt("<rect x=\"104\" y=\"630\" width=\"292\" height=\"40\" rx=\"20\" fill=\"%s\"/>", dressDark.c_str());
  b += fmt("<circle cx=\"250\" cy=\"650\" r=\"30\" fill=\"%s\"/>", kYellow);
  for (float s : {-1.0f, 1.0f}) b += fmt("<circle cx=\"%g\" cy=\"500\" r=\"62\" fill=\"%s\"/>", 250 + s * 120, dress.c_str());
  b += fmt("<path d=\"M196 456 Q250 500 304 456 L292 440 Q250 470 208 440 Z\" fill=\"%s\"/>", kWhite);
  // Head: ears, face, blush and nose.
  for (float x : {kSalonFaceX - kSalonFaceRx + 2, kSalonFaceX + kSalonFaceRx - 2})
    b += fmt("<circle cx=\"%g\" cy=\"262\" r=\"26\" fill=\"%s\"/><circle cx=\"%g\" cy=\"262\" r=\"13\" fill=\"%s\"/>", x, kSkin, x, kSkinShade);
  b += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\"/>", kSalonFaceX, kSalonFaceY, kSalonFaceRx, kSalonFaceRy, kSkin);
  for (float x : {165.0f, 335.0f}) b += fmt("<ellipse cx=\"%g\" cy=\"290\" rx=\"30\" ry=\"17\" fill=\"%s\" opacity=\"0.5\"/>", x, kBlush);
  b += fmt("<path d=\"M240 282 Q250 294 260 282\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", kSkinShade);
  b += "</g>";
  drawDesign(a.c, 500, 1500, b);
}

// The salon girl's hair (420 x 520; its top-left corner lies at (13, 61) of her picture, y down):
// a crown with a side-swept fringe that stops above the brows, locks over both shoulders, and the
// face left open. Every edge is drawn inside the picture.
void pSalonHair(Art& a) {
  const std::string hair = hexCol(a.col), dark = hexCol(a.col.darker(0.22f)), light = hexCol(a.col.lighter(0.18f)),
                    shine = hexCol(a.col.lighter(0.4f));
  float fx = kSalonFaceX - 13, fy = kSalonFaceY - 61;  // the face's centre in this picture
  std::string b = fmt("<mask id=\"face\"><rect width=\"420\" height=\"520\" fill=\"white\"/><ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"black\"/>"
                      "</mask>",
                      fx, fy + 12, kSalonFaceRx - 6, kSalonFaceRy - 8);
  // The crown and two locks falling over the shoulders; the face is cut out of it.
  std::string crown = fmt("<path d=\"M237 6 C340 6 412 80 410 200 C408 300 414 420 402 484 Q386 506 362 492 C358 420 362 330 374 250 L100 250 "
                          "C108 330 114 420 112 482 Q80 510 30 496 C14 420 18 300 20 200 C20 80 130 6 237 6 Z\" fill=\"%s\"/>",
                          hair.c_str());
  crown += fmt("<path d=\"M44 260 Q50 380 46 470 M80 270 Q86 380 84 480 M392 280 Q396 380 390 470\" fill=\"none\" stroke=\"%s\" stroke-width=\"5\" "
               "stroke-linecap=\"round\" opacity=\"0.6\"/>",
               dark.c_str());
  b += fmt("<g mask=\"url(#face)\">%s</g>", crown.c_str());
  // The fringe: three locks from the parting on the right sweeping to the left temple, ending above
  // the brows.
  b += fmt("<path d=\"M300 14 C360 30 390 80 384 160 Q366 110 334 80 Q310 96 270 92 Q290 78 296 60 Q260 96 200 98 Q222 86 230 70 "
           "Q180 100 150 106 Q124 130 108 176 Q92 110 130 60 C170 20 240 6 300 14 Z\" fill=\"%s\"/>",
           light.c_str());
  b += fmt("<path d=\"M292 24 Q270 60 232 78 M250 22 Q200 60 150 90\" fill=\"none\" stroke=\"%s\" stroke-width=\"5\" stroke-linecap=\"round\" opacity=\"0.5\"/>",
           dark.c_str());
  b += fmt("<path d=\"M150 44 Q220 18 290 28\" fill=\"none\" stroke=\"%s\" stroke-width=\"10\" stroke-linecap=\"round\" opacity=\"0.7\"/>", shine.c_str());
  b += fmt("<circle cx=\"336\" cy=\"52\" r=\"20\" fill=\"%s\"/><circle cx=\"336\" cy=\"52\" r=\"8\" fill=\"%s\"/>", kPink, kWhite);
  (void)fx;
  drawDesign(a.c, 420, 520, b);
}

// The eye parts of the salon girl, each centred on the eye (the left eye is the same picture
// mirrored): the white behind the hole, the iris, the upper lid line, lashes and the closed lid.
void pSalonEyeWhite(Art& a) {
  drawBody(a, fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\"/>", a.W / 2, a.H / 2, a.W * 0.48f, a.H * 0.46f, kWhite));
}
// The iris sprite sits 9 towards the nose from the eye's centre; its disc is drawn 4 outwards so
// that the girl looks ahead.
void pSalonIris(Art& a) {
  float r = a.W * 0.38f, cx = a.W / 2 + a.W * 0.1f, cy = a.H / 2;
  std::string ring = hexCol(a.col), dark = hexCol(a.col.darker(0.55f));
  std::string b = fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx, cy, r, ring.c_str());
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx, cy, r * 0.6f, dark.c_str());
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx - r * 0.35f, cy - r * 0.38f, r * 0.3f, kWhite);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx + r * 0.4f, cy + r * 0.3f, r * 0.13f, kWhite);
  drawBody(a, b);
}
// Lid line (92 x 36): follows the hole's upper edge (3 below the picture's top) and ends in a wing
// at the outer corner (the right of the picture).
void pSalonLiner(Art& a) {
  std::string c = hexCol(a.col);
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 92, a.H / 36);
  b += fmt("<path d=\"M6 22 Q46 -2 86 15 L90 6 L88 22 Q46 8 8 26 Z\" fill=\"%s\"/>", c.c_str());
  drawBody(a, b + "</g>");
}
// Lashes (96 x 44): a lash line along the lid and three flicks sweeping out at the outer corner,
// all inside the picture.
void pSalonLashes(Art& a) {
  std::string c = hexCol(a.col);
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 96, a.H / 44);
  b += fmt("<path d=\"M8 26 Q48 4 88 20\" fill=\"none\" stroke=\"%s\" stroke-width=\"5\" stroke-linecap=\"round\"/>", c.c_str());
  const float flicks[3][4] = {{86, 19, 91, 9}, {78, 14, 85, 5}, {68, 10, 74, 4}};
  for (const auto& f : flicks)
    b += fmt("<path d=\"M%g %g Q%g %g %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"3.5\" stroke-linecap=\"round\"/>", f[0], f[1], f[2] - 2, f[1] - 2, f[2], f[3],
             c.c_str());
  drawBody(a, b + "</g>");
}
// The closed eye (92 x 36): a skin lid over the whole hole with a curved lash line.
void pSalonBlink(Art& a) {
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 92, a.H / 36);
  b += fmt("<ellipse cx=\"46\" cy=\"18\" rx=\"43\" ry=\"16.5\" fill=\"%s\"/>", kSkin);
  b += fmt("<path d=\"M8 17 Q46 34 86 17\" fill=\"none\" stroke=\"%s\" stroke-width=\"4.5\" stroke-linecap=\"round\"/>", hexCol(a.col).c_str());
  b += fmt("<path d=\"M82 20 l6 5 M72 25 l3 5\" fill=\"none\" stroke=\"%s\" stroke-width=\"3\" stroke-linecap=\"round\"/>", hexCol(a.col).c_str());
  drawBody(a, b + "</g>");
}
// Both brows (240 x 40), centred over the eyes.
void pSalonBrows(Art& a) {
  std::string c = hexCol(a.col);
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 240, a.H / 40);
  b += fmt("<path d=\"M24 30 Q56 6 96 20\" fill=\"none\" stroke=\"%s\" stroke-width=\"10\" stroke-linecap=\"round\"/>", c.c_str());
  b += fmt("<path d=\"M144 20 Q184 6 216 30\" fill=\"none\" stroke=\"%s\" stroke-width=\"10\" stroke-linecap=\"round\"/>", c.c_str());
  drawBody(a, b + "</g>");
}
// Smiling lips (84 x 40).
void pSalonLips(Art& a) {
  std::string c = hexCol(a.col), dark = hexCol(a.col.darker(0.3f)), light = hexCol(a.col.lighter(0.4f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 84, a.H / 40);
  b += fmt("<path d=\"M6 14 Q22 4 36 10 Q42 12 48 10 Q62 4 78 14 Q70 36 42 36 Q14 36 6 14 Z\" fill=\"%s\"/>", c.c_str());
  b += fmt("<path d=\"M8 15 Q42 24 76 15\" fill=\"none\" stroke=\"%s\" stroke-width=\"3\" stroke-linecap=\"round\"/>", dark.c_str());
  b += fmt("<ellipse cx=\"52\" cy=\"27\" rx=\"10\" ry=\"3.5\" fill=\"%s\"/>", light.c_str());
  drawBody(a, b + "</g>");
}
// The salon chair behind the girl: a padded back and seat on a chrome foot.
void pSalonChair(Art& a) {
  std::string c = hexCol(a.col), dark = hexCol(a.col.darker(0.2f)), light = hexCol(a.col.lighter(0.3f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 440, a.H / 560);
  b += fmt("<rect x=\"60\" y=\"10\" width=\"320\" height=\"340\" rx=\"120\" fill=\"%s\"/>", dark.c_str());
  b += fmt("<rect x=\"80\" y=\"26\" width=\"280\" height=\"310\" rx=\"104\" fill=\"%s\"/>", c.c_str());
  for (int i = 0; i < 3; ++i) b += fmt("<circle cx=\"%d\" cy=\"150\" r=\"8\" fill=\"%s\"/>", 150 + 70 * i, dark.c_str());
  b += fmt("<rect x=\"20\" y=\"330\" width=\"400\" height=\"80\" rx=\"40\" fill=\"%s\"/>", dark.c_str());
  b += fmt("<rect x=\"30\" y=\"324\" width=\"380\" height=\"66\" rx=\"33\" fill=\"%s\"/>", light.c_str());
  b += "<rect x=\"200\" y=\"400\" width=\"40\" height=\"120\" fill=\"#b8c0cc\"/><ellipse cx=\"220\" cy=\"530\" rx=\"140\" ry=\"24\" fill=\"#9aa3b0\"/>";
  drawBody(a, b + "</g>");
}

// ---- close-ups: the salon hand and leg (their layers read the same points) ----
std::string capsulePath(float x0, float y0, float x1, float y1, float r, const std::string& colour, float extra = 0) {
  return fmt("<path d=\"M%g %g L%g %g\" stroke=\"%s\" stroke-width=\"%g\" stroke-linecap=\"round\"/>", x0, y0, x1, y1, colour.c_str(), 2 * r + extra);
}

// The hand (320 x 480 or its panel copy): wrist at the top in a sleeve cuff, fingers down.
void pCloseHand(Art& a) {
  using namespace closeup;
  const float W = a.W, H = a.H, m = std::min(W, H);
  const std::string skin = kSkin, edge = kSkinShade;
  auto shape = [&](const std::string& c, float extra) {
    std::string s = fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" stroke=\"%s\" stroke-width=\"%g\"/>", W * kPalm.x, H * kPalm.y, W * 0.33f,
                        H * 0.22f, c.c_str(), c.c_str(), extra);
    s += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" stroke=\"%s\" stroke-width=\"%g\"/>", W * 0.3f, -H * 0.01f, W * 0.44f,
             H * 0.26f, m * 0.1f, c.c_str(), c.c_str(), extra);
    for (int i = 0; i < 5; ++i) {
      const Pt& t = kSalonNails[i];
      float bx = kPalm.x + (t.x - kPalm.x) * 0.35f, by = kPalm.y + (t.y - kPalm.y) * 0.35f;
      // The thumb's and the middle finger's nails lie near the picture's edges: a fingertip ends
      // short of its nail's centre where needed, so that its round tip and outline stay inside.
      const float r = m * (i == 0 ? 0.08f : 0.075f), reach = r + m * 0.015f + 1;
      float ex = W * t.x, ey = H * t.y;
      const float dx = ex - W * bx, dy = ey - H * by, len = std::hypot(dx, dy);
      float back = 0;
      if (dx > 0) back = std::max(back, (ex + reach - W) * len / dx);
      if (dy > 0) back = std::max(back, (ey + reach - H) * len / dy);
      ex -= dx / len * back, ey -= dy / len * back;
      s += capsulePath(W * bx, H * by, ex, ey, r, c, extra);
    }
    return s;
  };
  std::string b = shape(edge, m * 0.03f) + shape(skin, 0);
  for (int i = 1; i < 5; ++i) {  // knuckle creases
    const Pt& t = kSalonNails[i];
    float kx = kPalm.x + (t.x - kPalm.x) * 0.62f, ky = kPalm.y + (t.y - kPalm.y) * 0.62f;
    b += fmt("<path d=\"M%g %g q%g %g %g 0\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" stroke-linecap=\"round\"/>", W * kx - m * 0.035f, H * ky,
             m * 0.035f, m * 0.02f, m * 0.07f, edge.c_str(), m * 0.012f);
  }
  for (const Pt& t : kSalonNails)
    b += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"#fbe6ea\"/>", W * t.x, H * t.y, m * 0.045f, m * 0.05f);
  b += fmt("<rect x=\"%g\" y=\"0\" width=\"%g\" height=\"%g\" fill=\"%s\"/>", W * 0.24f, W * 0.56f, H * 0.08f, kPink);
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W * 0.22f, H * 0.07f, W * 0.6f, H * 0.035f, H * 0.017f, kWhite);
  drawBody(a, b);
}

// The leg (260 x 520): shin from a rolled-up trouser leg at the top, the foot and toes at the bottom.
void pCloseLeg(Art& a) {
  using namespace closeup;
  const float W = a.W, H = a.H;
  const std::string skin = kSkin, edge = kSkinShade;
  auto shape = [&](const std::string& c, float extra) {
    std::string s = capsulePath(W * 0.42f, -H * 0.05f, W * 0.5f, H * 0.78f, W * 0.21f, c, extra);
    s += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" stroke=\"%s\" stroke-width=\"%g\"/>", W * 0.58f, H * 0.86f, W * 0.3f, H * 0.1f,
             c.c_str(), c.c_str(), extra);
    for (int i = 0; i < 5; ++i)
      s += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" stroke=\"%s\" stroke-width=\"%g\"/>", W * kToes[i].x, H * (kToes[i].y - 0.01f),
               W * (i == 0 ? 0.075f : 0.055f), c.c_str(), c.c_str(), extra);
    return s;
  };
  std::string b = shape(edge, W * 0.025f) + shape(skin, 0);
  for (int i = 0; i < 5; ++i)
    b += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"#fbe6ea\"/>", W * kToes[i].x, H * kToes[i].y, W * (i == 0 ? 0.045f : 0.032f), H * 0.016f);
  b += fmt("<path d=\"M%g %g Q%g %g %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" stroke-linecap=\"round\"/>", W * 0.3f, H * 0.8f, W * 0.34f,
           H * 0.76f, W * 0.4f, H * 0.78f, edge.c_str(), W * 0.02f);
  b += fmt("<rect x=\"%g\" y=\"0\" width=\"%g\" height=\"%g\" fill=\"%s\"/>", W * 0.16f, W * 0.56f, H * 0.07f, kBlue);
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W * 0.14f, H * 0.06f, W * 0.6f, H * 0.04f, H * 0.02f, kBlueDark);
  drawBody(a, b);
}

// A progress bar: argument 0 the track (white rim round a dark groove), 1 the fill.
void pBar(Art& a) {
  float r = a.H / 2;
  std::string b;
  if (a.arg == 0) {
    b = fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.W, a.H, r, kWhite);
    b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", a.H * 0.16f, a.H * 0.16f, a.W - a.H * 0.32f, a.H * 0.68f, r * 0.68f,
             kLilacDark);
  } else {
    std::string c = hexCol(a.col), light = hexCol(a.col.lighter(0.35f));
    b = fmt("<clipPath id=\"bar\"><rect width=\"%g\" height=\"%g\" rx=\"%g\"/></clipPath><g clip-path=\"url(#bar)\"><rect width=\"%g\" height=\"%g\" fill=\"%s\"/>",
            a.W, a.H, r, a.W, a.H, c.c_str());
    for (float x = -a.H; x < a.W + a.H; x += a.H * 1.2f)
      b += fmt("<path d=\"M%g %g L%g %g L%g %g L%g %g Z\" fill=\"%s\" opacity=\"0.5\"/>", x, a.H, x + a.H * 0.5f, a.H, x + a.H, 0.0f, x + a.H * 0.5f, 0.0f,
               light.c_str());
    b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" opacity=\"0.4\"/></g>", r * 0.6f, a.H * 0.14f, a.W - r * 1.2f, a.H * 0.18f,
             a.H * 0.09f, kWhite);
  }
  drawBody(a, b);
}

// A lock of hair for the styling sub-level (30 x 220, its root at the top): argument 0 straight,
// 1 wavy. Broad at the root, tapering to a rounded tip.
void pStrand(Art& a) {
  std::string c = hexCol(a.col), dark = hexCol(a.col.darker(0.2f)), light = hexCol(a.col.lighter(0.25f));
  std::string b = fmt("<g transform=\"scale(%g %g)\">", a.W / 30, a.H / 220);
  if (a.arg == 1) {
    b += fmt("<path d=\"M2 1 L28 1 C29 40 16 64 24 104 C30 140 16 164 20 210 Q15 218 10 210 C6 164 20 140 12 104 C4 64 4 40 2 1 Z\" fill=\"%s\"/>", c.c_str());
    b += fmt("<path d=\"M16 8 C18 44 10 66 17 104 C22 140 13 164 15 198\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" opacity=\"0.4\"/>", light.c_str());
  } else {
    b += fmt("<path d=\"M1 1 L29 1 Q29 120 21 210 Q15 218 9 210 Q1 120 1 1 Z\" fill=\"%s\"/>", c.c_str());
    b += fmt("<path d=\"M18 6 Q18 110 15 198\" fill=\"none\" stroke=\"%s\" stroke-width=\"2.5\" opacity=\"0.4\"/>", light.c_str());
    b += fmt("<path d=\"M8 8 Q8 110 12 190\" fill=\"none\" stroke=\"%s\" stroke-width=\"2\" opacity=\"0.3\"/>", dark.c_str());
  }
  drawBody(a, b + "</g>");
}

}  // namespace

const PainterSet kFigurePainters{{
    {"fig-head", pHead}, {"fig-iris", pIris},       {"fig-blink", pBlink}, {"fig-mouth", pMouth},
    {"fig-brows", pBrows}, {"fig-hairback", pHairBack}, {"fig-fringe", pFringe}, {"fig-limb", pLimb},
    {"salon-girl", pSalonGirl}, {"salon-hair", pSalonHair}, {"salon-eyewhite", pSalonEyeWhite},
    {"salon-iris", pSalonIris}, {"salon-liner", pSalonLiner}, {"salon-lashes", pSalonLashes},
    {"salon-blink", pSalonBlink}, {"salon-brows", pSalonBrows}, {"salon-lips", pSalonLips},
    {"salon-chair", pSalonChair}, {"close-hand", pCloseHand}, {"close-leg", pCloseLeg},
    {"ui-bar", pBar}, {"hair-strand", pStrand},
}};

}  // namespace assetgen
