/*
 * Renders text into one texture and draws it as a single quad. The factories fill in the fields
 * and resolve a font path before calling rebuild(), which rasterizes each line and sets the
 * content size. New text or alignment goes through rebuild() again, whereas colour and opacity are
 * applied in draw() and cost no rasterizing.
 */
#include "engine/render/label.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/quad.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  // Starting with one empty line means empty text still gives one line, and "a\n" gives two, the
  // second empty.
  std::vector<std::string> lines(1);
  for (char ch : text) {
    if (ch == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  return lines;
}

// Each font problem is logged once.
void logFontOnce(const std::string& font, const std::string& why) {
  static std::set<std::string> logged;
  if (logged.insert(font).second) logError("font %s: %s", font.c_str(), why.c_str());
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }
Label::~Label() = default;

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size) {
  auto l = std::make_unique<Label>();
  l->text_ = text;
  l->font_ = fontFile;
  l->size_ = size;
  const bool found = Files::exists(fontFile);
  Files::reportAsset(fontFile, found);
  if (found) {
    l->fontPath_ = Files::fullPath(fontFile);
  } else {
    logFontOnce(fontFile, "not found, using a system font");
    l->fontPath_ = systemFontPath("");
  }
  l->rebuild();
  return l;
}

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size) {
  auto l = std::make_unique<Label>();
  l->text_ = text;
  l->font_ = fontName;
  l->size_ = size;
  l->system_ = true;
  l->fontPath_ = systemFontPath(fontName);
  l->rebuild();
  return l;
}

void Label::setString(const std::string& text) {
  // The texture test matters for a label that has never been built: its text may already equal the
  // argument, yet it still needs its first rebuild.
  if (text == text_ && texture_) return;
  text_ = text;
  rebuild();
}

void Label::setTextColor(Color4B c) { textColor_ = c; }

void Label::setAlignment(TextHAlign h, TextVAlign v) {
  h_ = h;
  v_ = v;
  rebuild();
}

void Label::rebuild() {
  // Rounds to whole pixels and never below 1: 12.5 becomes 13, 0.2 becomes 1.
  const int px = std::max(1, int(std::lround(size_)));
  std::vector<Image> lines;
  int width = 0, height = 0;
  for (const std::string& line : splitLines(text_)) {
    Image img;
    std::string why;
    if (!rasterizeText(fontPath_, px, line, img, &why)) {
      logFontOnce(font_, why.empty() ? "cannot render text" : why);
      img = {};
      // A line that fails keeps its height but has no width, so the lines below it stay in place.
      img.height = px;
    }
    width = std::max(width, img.width);
    height += img.height;
    lines.push_back(std::move(img));
  }
  // Lines stacked top to bottom, each placed by the horizontal alignment.
  std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
  int y = 0;
  for (const Image& img : lines) {
    const int x = h_ == TextHAlign::Left ? 0 : h_ == TextHAlign::Center ? (width - img.width) / 2 : width - img.width;
    // The width test skips lines without pixels, whose empty buffer must not be indexed.
    for (int row = 0; row < img.height && img.width > 0; ++row)
      std::memcpy(&rgba[(size_t(y + row) * width + x) * 4], &img.rgba[size_t(row) * img.width * 4],
                  size_t(img.width) * 4);
    y += img.height;
  }
  // The texture object is created once and only its pixels are replaced, so a pointer from
  // texture() survives later rebuilds.
  if (!texture_) texture_ = std::make_unique<Texture>("Label", 0, 0, std::vector<uint8_t>{});
  texture_->replacePixels(width, height, std::move(rgba));
  setContentSize({float(width), float(height)});
}

void Label::draw(RenderQueue& queue, const Mat4& world) {
  if (!texture_ || !texture_->valid() || opacity() == 0) return;
  const Color3B tint = color();
  // Channels multiply as fractions of 255, rounding down: 200 tinted by 128 gives 100, while a
  // tint of 255 changes nothing.
  const Color4B c{uint8_t(textColor_.r * tint.r / 255), uint8_t(textColor_.g * tint.g / 255),
                  uint8_t(textColor_.b * tint.b / 255), uint8_t(textColor_.a * opacity() / 255)};
  Vertex quad[4];
  buildContentQuad(queue, world, contentSize(), c, kWholeImageUvs, quad);
  queue.addQuad(texture_.get(), BlendFunc::alpha(), quad);
}

}  // namespace eng
