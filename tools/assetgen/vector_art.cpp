/*
 * Keeps a table of SVG pictures by name and paints them, or other SVG text, onto a canvas.
 * EmojiSet::load fills the one set behind emojiSet(), and this has to happen before a picture is
 * asked for by name. The emoji functions look up the document and hand it to drawSvg, which
 * renders with librsvg into a temporary cairo bitmap and blends that into the canvas.
 * drawSvgFitted runs drawSvg twice, first to measure and then to draw. Recolouring works on the
 * SVG text, before any rendering.
 */
#include "vector_art.h"

#include "painters.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;

std::string hexOf(const Colour& c) {
  // Clamps before scaling, so each channel fits two digits: 0.5 becomes 128, written 80, and 1.2
  // becomes ff.
  auto byte = [](float v) { return int(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255)); };
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return s;
}

bool isHex(char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; }
}  // namespace

bool EmojiSet::load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the emoji set (scripts/deps.sh installs it with npm)";
    return false;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("icons") || !doc["icons"].is_object()) {
    error = path + ": not an icon set (no \"icons\" object)";
    return false;
  }
  float defW = doc.value("width", 16.0f), defH = doc.value("height", 16.0f);
  // Cleared only after the checks above, so a file that fails them leaves the earlier set in
  // place.
  icons_.clear();
  for (auto& [name, icon] : doc["icons"].items()) {
    if (!icon.contains("body") || !icon["body"].is_string()) continue;
    icons_[name] = {icon["body"].get<std::string>(), icon.value("width", defW), icon.value("height", defH)};
  }
  // Aliases are a parent turned or mirrored; chains resolve in a few passes.
  if (doc.contains("aliases") && doc["aliases"].is_object()) {
    // An alias whose parent is not there yet is skipped and tried again in the next pass. Each
    // pass settles at least one more link, so chains of up to four aliases resolve whatever their
    // order. Aliases still without a parent after that are left out.
    for (int pass = 0; pass < 4; ++pass)
      for (auto& [name, alias] : doc["aliases"].items()) {
        // A real icon, or an alias already resolved, keeps its name.
        if (icons_.count(name) || !alias.contains("parent")) continue;
        auto parent = icons_.find(alias.value("parent", ""));
        if (parent == icons_.end()) continue;
        Icon icon = parent->second;
        float w = icon.width, h = icon.height;
        std::ostringstream t;
        // Scaling by -1 mirrors about the left edge and the translation brings the picture back
        // into its box: at width 36, x = 10 goes to 26. SVG applies the rightmost transform first,
        // so a rotation comes before the flips.
        if (alias.value("hFlip", false)) t << "translate(" << w << " 0) scale(-1 1) ";
        if (alias.value("vFlip", false)) t << "translate(0 " << h << ") scale(1 -1) ";
        if (int r = alias.value("rotate", 0) % 4) t << "rotate(" << r * 90 << " " << w / 2 << " " << h / 2 << ")";
        if (!t.str().empty()) icon.body = "<g transform=\"" + t.str() + "\">" + icon.body + "</g>";
        icons_[name] = icon;
      }
  }
  if (icons_.empty()) {
    error = path + ": the icon set is empty";
    return false;
  }
  return true;
}

std::string EmojiSet::svg(const std::string& name) const {
  auto it = icons_.find(name);
  if (it == icons_.end()) return "";
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 "
    << it->second.width << " " << it->second.height << "\" width=\"" << it->second.width << "\" height=\""
    << it->second.height << "\">" << it->second.body << "</svg>";
  return s.str();
}

std::vector<std::string> EmojiSet::names() const {
  std::vector<std::string> out;
  for (const auto& [n, icon] : icons_) out.push_back(n);
  return out;
}

// The set is created on the first call, and later calls share it.
EmojiSet& emojiSet() {
  static EmojiSet set;
  return set;
}

bool drawSvg(Canvas& c, const std::string& svg, float x, float y, float w, float h, float angleDeg) {
  if (w <= 0 || h <= 0) return true;
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!handle) {
    if (err) g_error_free(err);
    return false;
  }
  // Only the turned rectangle's bounds, clipped to the canvas, are rendered.
  float a = angleDeg * kPi / 180, ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
  // Half the width and height of the upright box round the turned rectangle: 100 x 50 turned by 90
  // degrees gives hw = 25 and hh = 50.
  float cx = x + w / 2, cy = y + h / 2, hw = (w * ca + h * sa) / 2, hh = (w * sa + h * ca) / 2;
  int x0 = std::max(0, int(std::floor(cx - hw))), y0 = std::max(0, int(std::floor(cy - hh)));
  int x1 = std::min(c.width(), int(std::ceil(cx + hw))), y1 = std::min(c.height(), int(std::ceil(cy + hh)));
  bool ok = true;
  if (x1 > x0 && y1 > y0) {
    int bw = x1 - x0, bh = y1 - y0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    cairo_t* cr = cairo_create(surface);
    // Cairo applies the last transform first: the rectangle's centre moves to the origin, is
    // turned there, then goes to its place in the bitmap, whose corner is canvas pixel (x0, y0).
    cairo_translate(cr, cx - x0, cy - y0);
    cairo_rotate(cr, a);
    cairo_translate(cr, -w / 2, -h / 2);
    RsvgRectangle viewport{0, 0, w, h};
    ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (err) g_error_free(err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int py = 0; py < bh; ++py) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(py) * stride);
      for (int px = 0; px < bw; ++px) {
        // The format stores a pixel as one native-endian 32-bit number with alpha on top, so the
        // shifts hold on any byte order.
        uint32_t p = row[px];
        float alpha = float(p >> 24) / 255.0f;
        // Skipping clear pixels also avoids dividing by zero below. A half-clear pixel with alpha
        // 128 and red 64 gives back a red of 0.5.
        if (alpha <= 0) continue;
        // Cairo keeps colours premultiplied by alpha.
        Colour col{float((p >> 16) & 255) / 255.0f / alpha, float((p >> 8) & 255) / 255.0f / alpha,
                   float(p & 255) / 255.0f / alpha, 1};
        c.blend(x0 + px, y0 + py, col, alpha);
      }
    }
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
  return ok;
}

bool drawSvgFitted(Canvas& c, const std::string& svg, float x, float y, float w, float h, float angleDeg) {
  // A probe render, turned as asked, finds the visible part; the picture is then drawn so that
  // part fills the rectangle, keeping its aspect. The probe square leaves room for any turn.
  const float probe = 256, side = probe * 0.7f;
  Canvas p{int(probe), int(probe)};
  if (!drawSvg(p, svg, (probe - side) / 2, (probe - side) / 2, side, side, angleDeg)) return false;
  Canvas::Bounds b = p.opaqueBounds(0.02f);
  // A picture with nothing visible has no size to scale by, so it counts as drawn.
  if (b.x1 <= b.x0) return true;
  // The smaller ratio makes the visible part fit both ways. If it spans 64 to 128 across the probe
  // and the width decides, a target 128 wide gives s = 2, and the centre shifts right by (128 -
  // 96) * 2 = 64.
  float s = std::min(w / float(b.x1 - b.x0), h / float(b.y1 - b.y0));
  // The probe square's centre, moved so that the visible part's centre lands on the rectangle's.
  float cx = x + w / 2 + (probe / 2 - (b.x0 + b.x1) / 2.0f) * s;
  float cy = y + h / 2 + (probe / 2 - (b.y0 + b.y1) / 2.0f) * s;
  return drawSvg(c, svg, cx - side * s / 2, cy - side * s / 2, side * s, side * s, angleDeg);
}

std::string emojiSvg(const std::string& name) {
  std::string svg = emojiSet().svg(name);
  // An empty document means an unknown name, as svg() wraps a known one in an svg element even if
  // its body is empty.
  if (svg.empty()) {
    std::fprintf(stderr, "assetgen: the emoji set has no picture \"%s\"\n", name.c_str());
    std::abort();
  }
  return svg;
}

void drawEmoji(Canvas& c, const std::string& name, float x, float y, float w, float h, float angleDeg) {
  drawSvg(c, emojiSvg(name), x, y, w, h, angleDeg);
}

void drawEmojiFitted(Canvas& c, const std::string& name, float x, float y, float w, float h, float angleDeg) {
  drawSvgFitted(c, emojiSvg(name), x, y, w, h, angleDeg);
}

Canvas renderEmoji(const std::string& name, int w, int h) {
  Canvas c(w, h);
  drawEmojiFitted(c, name, 0, 0, float(w), float(h));
  return c;
}

namespace {
// "emoji:NAME": the set's picture NAME, its visible part filling the image (less a pixel of air
// so that the corners stay clear).
void pEmoji(Art& a) { drawEmojiFitted(a.c, a.param, 1, 1, a.W - 2, a.H - 2); }
const PainterSet kVectorArt{{{"emoji", pEmoji}}};
}  // namespace

std::string mapSvgColours(const std::string& svg, const std::function<Colour(const Colour&)>& f) {
  std::string out;
  out.reserve(svg.size());
  for (size_t i = 0; i < svg.size();) {
    size_t n = 0;
    // Counting goes up to 7 so that a longer run is not taken for a colour: "#11223344" stops at 7
    // and is copied unchanged, where a limit of 6 would recolour its first six digits.
    if (svg[i] == '#')
      while (i + 1 + n < svg.size() && n < 7 && isHex(svg[i + 1 + n])) ++n;
    if (n == 6 || n == 3) {
      std::string hex = svg.substr(i + 1, n);
      // Each short digit is doubled, so "#f80" is read as ff8800. Results are written with six
      // digits.
      if (n == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
      out += hexOf(f(Colour::hex(hex)));
      i += 1 + n;
    } else {
      out += svg[i++];
    }
  }
  return out;
}

// Asks the set directly and not through emojiSvg, so an unknown name gives an empty string here
// and does not abort.
std::string emojiHueTurned(const std::string& name, float turns) {
  return mapSvgColours(emojiSet().svg(name), [turns](const Colour& c) { return c.hueTurned(turns); });
}

}  // namespace assetgen
