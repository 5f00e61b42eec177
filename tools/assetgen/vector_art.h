#pragma once
// Vector pictures for the pack: the emoji set (flat SVG images by name, read from an iconify JSON
// file) and SVG documents rendered into a canvas with librsvg, where the canvas composes, recolours,
// cuts and layers them.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "canvas.h"

namespace assetgen {

class EmojiSet {
 public:
  // Reads an iconify JSON file (icons, aliases); on failure `error` names the file and the reason.
  bool load(const std::string& path, std::string& error);
  bool loaded() const { return !icons_.empty(); }
  bool has(const std::string& name) const { return icons_.count(name) > 0; }
  // The picture as a complete SVG document, or "" when the set has no such name.
  std::string svg(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  struct Icon {
    std::string body;
    float width, height;
  };
  std::unordered_map<std::string, Icon> icons_;
};

// The generator's one emoji set, loaded by main before any painter runs.
EmojiSet& emojiSet();

// Draws an SVG document over the canvas into the rectangle (x, y, w, h), keeping its aspect and
// centring it, turned by `angleDeg` clockwise about the rectangle's centre. False (and nothing
// drawn) when librsvg cannot read it.
bool drawSvg(Canvas& c, const std::string& svg, float x, float y, float w, float h, float angleDeg = 0);
// Like drawSvg, but the picture's visible part (not its padding) fills the rectangle.
bool drawSvgFitted(Canvas& c, const std::string& svg, float x, float y, float w, float h, float angleDeg = 0);
// Same with an emoji of the set; an unknown name is a painter's fault and aborts with its name.
void drawEmoji(Canvas& c, const std::string& name, float x, float y, float w, float h, float angleDeg = 0);
void drawEmojiFitted(Canvas& c, const std::string& name, float x, float y, float w, float h, float angleDeg = 0);
// An emoji alone on a canvas of its own, its visible part filling w x h.
Canvas renderEmoji(const std::string& name, int w, int h);
// The SVG of an emoji; an unknown name aborts with its name (painters name pictures in code).
std::string emojiSvg(const std::string& name);

// Rewrites every "#rrggbb" / "#rgb" colour of an SVG document through `f` (recolouring at the
// source: shading stays as drawn, only the colours change).
std::string mapSvgColours(const std::string& svg, const std::function<Colour(const Colour&)>& f);
// An emoji's document with its colours turned round the hue circle, the way a red item becomes a
// blue one of the same shading.
std::string emojiHueTurned(const std::string& name, float turns);

}  // namespace assetgen
