// Buttons without text: round and pill buttons carrying an icon, picture cards for the activity and
// sub-level selections, title banners and the pop-up's tabs that stand in from the right edge.
#include <cmath>
#include <cstring>

#include "art_style.h"
#include "vector_art.h"

namespace assetgen {

namespace {

using namespace style;
constexpr float kPi = 3.14159265358979f;

// ---- icons, drawn white in a 100 x 100 box; `accent` colours their cut-outs ----
std::string stroke(const char* d, float width, const std::string& colour = kWhite) {
  return fmt("<path d=\"%s\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>", d,
             colour.c_str(), width);
}
std::string solid(const char* d, const std::string& colour = kWhite) {
  return fmt("<path d=\"%s\" fill=\"%s\" stroke=\"%s\" stroke-width=\"6\" stroke-linejoin=\"round\"/>", d, colour.c_str(), colour.c_str());
}

std::string speaker() { return solid("M22 40 H36 L54 25 V75 L36 60 H22 Z"); }

// A dancing girl: head with a ponytail, a flared dress, arms and legs; `pose` 1..6 moves the limbs.
std::string dancer(int pose) {
  struct Limbs {
    float la, ra, ll, rl;  // arm and leg angles in degrees from straight down
  };
  const Limbs kPoses[6] = {{160, -160, 8, -8}, {60, -150, 20, -4}, {150, -60, 4, -28},
                           {95, -95, 26, -26}, {170, -100, 0, -50}, {125, -125, 22, -22}};
  const Limbs& p = kPoses[(pose + 5) % 6];
  auto limb = [](float x, float y, float deg, float len) {
    float r = deg * kPi / 180;
    return fmt("M%g %g L%g %g", x, y, x + std::sin(r) * len, y + std::cos(r) * len);
  };
  std::string s = stroke(limb(45, 66, p.ll, 22).c_str(), 7) + stroke(limb(55, 66, p.rl, 22).c_str(), 7);
  s += solid("M44 38 H56 L68 68 H32 Z");
  s += stroke(limb(57, 42, p.la, 30).c_str(), 7) + stroke(limb(43, 42, p.ra, 30).c_str(), 7);
  s += fmt("<circle cx=\"50\" cy=\"25\" r=\"11\" fill=\"%s\"/><path d=\"M59 19 Q72 22 70 36 Q64 28 58 28 Z\" fill=\"%s\"/>", kWhite, kWhite);
  return s;
}

std::string icon(const std::string& name, const std::string& accent) {
  if (name == "play") return solid("M38 27 L75 50 L38 73 Z");
  if (name == "next") return solid("M26 43 H54 V28 L78 50 L54 72 V57 H26 Z");
  if (name == "done" || name == "yes") return stroke("M27 52 L43 68 L74 33", 13);
  if (name == "no") return stroke("M32 32 L68 68 M68 32 L32 68", 13);
  if (name == "home") return solid("M50 22 L80 49 H71 V77 H56 V61 H44 V77 H29 V49 H20 Z");
  if (name == "level") {
    std::string s;
    for (int i = 0; i < 4; ++i) s += fmt("<rect x=\"%d\" y=\"%d\" width=\"24\" height=\"24\" rx=\"6\" fill=\"%s\"/>", 24 + 28 * (i % 2), 24 + 28 * (i / 2), kWhite);
    return s;
  }
  if (name == "more") {  // a game pad
    std::string s = solid("M30 34 H70 C84 34 90 48 90 62 C90 74 80 78 72 70 L64 62 H36 L28 70 C20 78 10 74 10 62 C10 48 16 34 30 34 Z");
    s += fmt("<path d=\"M26 48 H40 M33 41 V55\" stroke=\"%s\" stroke-width=\"6\" stroke-linecap=\"round\"/>", accent.c_str());
    s += fmt("<circle cx=\"64\" cy=\"45\" r=\"5\" fill=\"%s\"/><circle cx=\"73\" cy=\"54\" r=\"5\" fill=\"%s\"/>", accent.c_str(), accent.c_str());
    return s;
  }
  if (name == "soundon")
    return speaker() + stroke("M63 38 Q70 50 63 62", 7) + stroke("M71 29 Q84 50 71 71", 7);
  if (name == "soundoff") return speaker() + stroke("M64 39 L82 61 M82 39 L64 61", 8);
  if (name == "channel")
    return fmt("<rect x=\"14\" y=\"24\" width=\"72\" height=\"52\" rx=\"16\" fill=\"%s\"/>", kWhite) +
           solid("M42 38 L62 50 L42 62 Z", accent);
  if (name == "video")
    return fmt("<rect x=\"12\" y=\"30\" width=\"54\" height=\"40\" rx=\"10\" fill=\"%s\"/>", kWhite) + solid("M70 44 L86 34 V66 L70 56 Z") +
           solid("M32 40 L48 50 L32 60 Z", accent);
  if (name.compare(0, 4, "pose") == 0) return dancer(std::atoi(name.c_str() + 4));
  std::fprintf(stderr, "assetgen: no button icon \"%s\"\n", name.c_str());
  std::abort();
}

// The icon centred at (cx, cy) with side `size`, with a soft shadow below it.
std::string placedIcon(const std::string& name, float cx, float cy, float size, const std::string& accent) {
  std::string g = icon(name, accent);
  float s = size / 100;
  // The shadow is the icon again in black, faint and a little lower.
  std::string shadow = g;
  for (size_t at = 0; (at = shadow.find(kWhite, at)) != std::string::npos; at += 7) shadow.replace(at, 7, "#000000");
  return fmt("<g transform=\"translate(%g %g) scale(%g)\" opacity=\"0.18\">", cx - size / 2, cy - size / 2 + size * 0.04f, s) + shadow +
         "</g>" + fmt("<g transform=\"translate(%g %g) scale(%g)\">", cx - size / 2, cy - size / 2, s) + g + "</g>";
}

// ---- button bodies ----
std::string roundBody(float cx, float cy, float r, const Colour& col) {
  std::string main = hexOf(col), dark = hexOf(col.darker(0.25f)), light = hexOf(col.lighter(0.35f));
  return fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx, cy + r * 0.06f, r, dark.c_str()) +
         fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx, cy, r, kWhite) +
         fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", cx, cy, r * 0.88f, main.c_str()) +
         fmt("<path d=\"M%g %g A%g %g 0 0 0 %g %g A%g %g 0 0 1 %g %g Z\" fill=\"%s\"/>", cx - r * 0.88f, cy, r * 0.88f, r * 0.88f,
             cx + r * 0.88f, cy, r * 0.88f, r * 0.7f, cx - r * 0.88f, cy, dark.c_str()) +
         fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" opacity=\"0.35\"/>", cx - r * 0.2f, cy - r * 0.5f, r * 0.45f,
             r * 0.2f, light.c_str());
}

std::string pillBody(float x, float y, float w, float h, const Colour& col) {
  std::string main = hexOf(col), dark = hexOf(col.darker(0.25f)), light = hexOf(col.lighter(0.4f));
  float r = h / 2, b = h * 0.08f;
  return fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", x, y + b, w, h - b, r, dark.c_str()) +
         fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", x, y, w, h - b, r, kWhite) +
         fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", x + b, y + b, w - 2 * b, h - 3 * b, r - b, main.c_str()) +
         fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" opacity=\"0.35\"/>", x + r * 0.6f, y + b * 1.8f,
             w - r * 1.2f, h * 0.16f, h * 0.08f, light.c_str());
}

// "icon:NAME": a round button with the icon.
void pRoundIcon(Art& a) {
  float r = std::min(a.W, a.H) * 0.46f;
  drawBody(a, roundBody(a.W / 2, a.H / 2 - r * 0.03f, r, a.col) + placedIcon(a.param, a.W / 2, a.H / 2 - r * 0.05f, r * 1.25f, hexOf(a.col)));
}

// "edge-icon:NAME": a small round button in the left half of its picture. The channel icon is
// placed with its centre up to 3 from the right screen edge on some screens, so only the left half of
// its picture is sure to be seen.
void pEdgeIcon(Art& a) {
  float r = a.W * 0.25f, cx = a.W * 0.27f, cy = a.H / 2;
  drawBody(a, roundBody(cx, cy - r * 0.03f, r, a.col) + placedIcon(a.param, cx, cy - r * 0.05f, r * 1.25f, hexOf(a.col)));
}

// "pill:NAME": a wide button with the icon.
void pPillIcon(Art& a) {
  float h = a.H * 0.92f;
  drawBody(a, pillBody(a.W * 0.03f, a.H * 0.04f, a.W * 0.94f, h, a.col) + placedIcon(a.param, a.W / 2, a.H * 0.46f, h * 0.8f, hexOf(a.col)));
}

// "tab:NAME": a tab standing in from the right screen edge. The image's centre sits on the edge,
// so the tab fills the left half: rounded on the left, running out at the edge.
void pTab(Art& a) {
  float x0 = a.W * 0.04f, x1 = a.W * 0.5f + 2, y0 = a.H * 0.08f, y1 = a.H * 0.92f, r = (y1 - y0) * 0.3f;
  std::string main = hexOf(a.col), dark = hexOf(a.col.darker(0.25f));
  auto tab = [&](float inset, float dy, const std::string& fill) {
    return fmt("<path d=\"M%g %g H%g V%g H%g Q%g %g %g %g V%g Q%g %g %g %g Z\" fill=\"%s\"/>", x1, y0 + inset + dy, x1, y1 - inset + dy,
               x0 + inset + r, x0 + inset, y1 - inset + dy, x0 + inset, y1 - inset - r + dy, y0 + inset + r + dy, x0 + inset,
               y0 + inset + dy, x0 + inset + r, y0 + inset + dy, fill.c_str());
  };
  std::string b = tab(0, a.H * 0.03f, dark) + tab(0, 0, kWhite) + tab(a.W * 0.035f, 0, main);
  b += placedIcon(a.param, (x0 + x1) / 2 + a.W * 0.01f, (y0 + y1) / 2, (x1 - x0) * 0.78f, main);
  drawBody(a, b);
}

// ---- picture cards and banners ----
// The card's emoji: "a+b" puts two side by side, the second smaller in front.
void drawEmojis(Canvas& c, const std::string& names, float x, float y, float w, float h) {
  auto plus = names.find('+');
  if (plus == std::string::npos) {
    drawEmojiFitted(c, names, x, y, w, h);
    return;
  }
  drawEmojiFitted(c, names.substr(0, plus), x, y, w * 0.78f, h * 0.78f);
  drawEmojiFitted(c, names.substr(plus + 1), x + w * 0.42f, y + h * 0.4f, w * 0.58f, h * 0.58f);
}

// "card:EMOJI": an activity or sub-level button: a coloured card with a sunburst and the picture.
void pCard(Art& a) {
  float m = a.W * 0.05f, w = a.W - 2 * m, h = a.H - 2 * m, r = w * 0.16f;
  std::string main = hexOf(a.col), dark = hexOf(a.col.darker(0.3f)), light = hexOf(a.col.lighter(0.55f));
  std::string b = fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", m, m + a.H * 0.025f, w, h, r, dark.c_str());
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", m, m, w, h, r, kWhite);
  float im = a.W * 0.05f;
  std::string inner = fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"/>", m + im, m + im, w - 2 * im, h - 2 * im, r * 0.7f);
  std::string rays;
  float cx = a.W / 2, cy = a.H * 0.47f, R = a.H;
  for (int i = 0; i < 12; ++i) {
    float t0 = i * kPi / 6, t1 = t0 + kPi / 12;
    rays += fmt("<path d=\"M%g %g L%g %g L%g %g Z\" fill=\"%s\" opacity=\"0.28\"/>", cx, cy, cx + std::cos(t0) * R, cy + std::sin(t0) * R,
                cx + std::cos(t1) * R, cy + std::sin(t1) * R, kWhite);
  }
  b += fmt("<clipPath id=\"in\">%s</clipPath>", inner.c_str());
  b += fmt("<g clip-path=\"url(#in)\"><rect width=\"%g\" height=\"%g\" fill=\"%s\"/>%s", a.W, a.H, main.c_str(), rays.c_str());
  b += fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" opacity=\"0.6\"/></g>", cx, a.H * 0.86f, w * 0.42f, h * 0.07f,
           dark.c_str());
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" opacity=\"0.5\"/>", cx, cy, w * 0.36f, light.c_str());
  drawBody(a, b);
  float side = std::min(w, h) * 0.74f;
  drawEmojis(a.c, a.param, cx - side / 2, cy - side / 2, side, side);
}

// "banner:EMOJI": a ribbon with the picture in a round badge and stars either side.
void pBanner(Art& a) {
  float W = a.W, H = a.H;
  std::string main = hexOf(a.col), dark = hexOf(a.col.darker(0.3f)), light = hexOf(a.col.lighter(0.5f));
  float top = H * 0.2f, bot = H * 0.8f;
  std::string b;
  for (float s : {-1.0f, 1.0f}) {
    float xo = s < 0 ? 0 : W, xi = s < 0 ? W * 0.14f : W * 0.86f;
    b += fmt("<path d=\"M%g %g L%g %g L%g %g L%g %g L%g %g Z\" fill=\"%s\"/>", xi, top + H * 0.12f, xo, top + H * 0.12f,
             xo + s * -W * 0.05f, (top + bot) / 2 + H * 0.12f, xo, bot + H * 0.12f, xi, bot + H * 0.12f, dark.c_str());
  }
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W * 0.08f, top, W * 0.84f, bot - top, H * 0.14f, kWhite);
  b += fmt("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>", W * 0.095f, top + H * 0.06f, W * 0.81f,
           bot - top - H * 0.12f, H * 0.1f, main.c_str());
  for (int i = 0; i < 2; ++i)
    for (float s : {-1.0f, 1.0f}) {
      float cx = W / 2 + s * W * (0.18f + 0.14f * i), cy = H / 2, r = H * (0.16f - 0.04f * i);
      std::string star;
      for (int k = 0; k < 10; ++k) {
        float ang = -kPi / 2 + k * kPi / 5, rr = k % 2 ? r * 0.45f : r;
        star += fmt("%s%g %g ", k ? "L" : "M", cx + std::cos(ang) * rr, cy + std::sin(ang) * rr);
      }
      b += fmt("<path d=\"%sZ\" fill=\"%s\"/>", star.c_str(), i ? light.c_str() : kYellow);
    }
  float br = H * 0.46f;
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/><circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2, H / 2, br, kWhite,
           W / 2, H / 2, br * 0.86f, light.c_str());
  drawBody(a, b);
  float side = br * 1.35f;
  drawEmojis(a.c, a.param, W / 2 - side / 2, H / 2 - side / 2, side, side);
}

// "dots": the loading plate: a pill with three dots, the middle one larger.
void pDots(Art& a) {
  std::string b = pillBody(a.W * 0.05f, a.H * 0.05f, a.W * 0.9f, a.H * 0.9f, a.col);
  for (int i = 0; i < 3; ++i)
    b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", a.W * (0.32f + 0.18f * i), a.H * 0.45f, a.H * (i == 1 ? 0.2f : 0.15f), kWhite);
  drawBody(a, b);
}

// "logo": the game's title plate: a ribbon with the girl, a crown and sparkles.
void pLogo(Art& a) {
  // Nothing in the top eighth: the main screen shows the plate's top edge just above the screen.
  float W = a.W, H = a.H;
  std::string b;
  const char* bands[] = {kRed, kOrange, kYellow, kGreen, kBlue, kLilac};
  for (int i = 0; i < 6; ++i)
    b += fmt("<path d=\"M%g %g A%g %g 0 0 1 %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\"/>", W * 0.12f + i * H * 0.055f, H * 0.84f,
             W * 0.38f - i * H * 0.055f, H * 0.56f - i * H * 0.055f, W * 0.88f - i * H * 0.055f, H * 0.84f, bands[i], H * 0.058f);
  b += cloud(W * 0.16f, H * 0.96f, H * 0.18f) + cloud(W * 0.84f, H * 0.96f, H * 0.18f);
  b += fmt("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/><circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", W / 2, H * 0.62f, H * 0.3f,
           kWhite, W / 2, H * 0.62f, H * 0.26f, kPinkLight);
  drawBody(a, b);
  drawEmojiFitted(a.c, "girl", W / 2 - H * 0.21f, H * 0.42f, H * 0.42f, H * 0.42f);
  drawEmojiFitted(a.c, "crown", W / 2 - H * 0.11f, H * 0.14f, H * 0.22f, H * 0.22f);
  drawEmojiFitted(a.c, "sparkles", W * 0.2f, H * 0.22f, H * 0.2f, H * 0.2f);
  drawEmojiFitted(a.c, "sparkling-heart", W * 0.68f, H * 0.2f, H * 0.2f, H * 0.2f);
}

}  // namespace

const PainterSet kButtonPainters{{
    {"icon", pRoundIcon}, {"edge-icon", pEdgeIcon}, {"pill", pPillIcon}, {"tab", pTab},   {"card", pCard},
    {"banner", pBanner},  {"dots", pDots},     {"logo", pLogo},
}};

}  // namespace assetgen
