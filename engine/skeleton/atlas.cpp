/*
 * Turns the line-based text of a texture atlas into pages and named regions with ready texture
 * coordinates. parse walks the text once: a blank line ends a page block, the next unindented line
 * opens a page, a line without a colon opens a region, and key/value lines fill whichever of the
 * two is open. finishRegion runs when a region's block ends, because its fields may come in any
 * order, and derives the coordinates from them. Pointers given out by findRegion lead into the
 * region vector, so another parse invalidates them.
 */
#include "engine/skeleton/atlas.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace eng::skel {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// No page or region of a texture the renderer takes comes near this; sums of two stay in an int.
constexpr double kLargestField = 1 << 24;

// "a, b, c" -> numbers; false when a value is not a number (or beyond any texture's size) or
// fewer than `count` are given.
bool parseInts(std::string_view text, int* out, int count) {
  // `out` is filled as the numbers are read, so its first elements may be overwritten even when
  // the result is false. Values beyond `count` are ignored.
  for (int i = 0; i < count; ++i) {
    const size_t comma = text.find(',');
    const std::string part(trim(text.substr(0, comma)));
    if (part.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(part.c_str(), &end);
    // The end pointer rejects trailing characters, as in "12px"; the other tests keep the rounded
    // value within an int.
    if (end != part.c_str() + part.size() || !std::isfinite(value) || std::fabs(value) > kLargestField) return false;
    out[i] = static_cast<int>(std::lround(value));
    // Running out of commas is a success only at the last number wanted: "4, 8" with a count of 4
    // stops at i = 1 and gives false.
    if (comma == std::string_view::npos) return i == count - 1;
    text.remove_prefix(comma + 1);
  }
  return true;
}

std::string folderOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  // The slash is kept so that a page name can be appended directly: "hero/a.atlas" gives "hero/".
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

void AtlasRegion::uvAt(float s, float t, float& outU, float& outV) const {
  float a = s, b = t;  // position in the stored rectangle (a right, b down)
  // For 90 degrees the upright top-left corner (0, 0) becomes a = 1, b = 0, the stored top-right
  // corner, which is where a clockwise quarter turn puts it.
  switch (degrees) {
    case 90: a = 1 - t; b = s; break;
    case 180: a = 1 - s; b = 1 - t; break;
    case 270: a = t; b = 1 - s; break;
    default: break;
  }
  outU = u + (u2 - u) * a;
  outV = v + (v2 - v) * b;
}

namespace {

struct Parser {
  const std::string& fileName;
  int line = 0;
  void bad(std::string_view key, std::string_view value) const {
    logError("skeleton atlas %s:%d: bad value \"%.*s\" for \"%.*s\"", fileName.c_str(), line,
             int(value.size()), value.data(), int(key.size()), key.data());
  }
};

void readPageField(const Parser& p, AtlasPage& page, std::string_view key, std::string_view value) {
  if (key == "size") {
    int v[2];
    // Both numbers are parsed before either is stored, so a bad size leaves the page as it was, by
    // default 0 x 0, and finishRegion turns to the texture's size.
    if (parseInts(value, v, 2)) {
      page.width = v[0];
      page.height = v[1];
    } else {
      p.bad(key, value);
    }
  } else if (key == "pma") {
    page.premultiplied = value == "true";
  }
  // format, filter, repeat, scale: the renderer decides those.
}

int parseDegrees(std::string_view value, bool& ok) {
  ok = true;
  if (value == "true") return 90;
  if (value == "false") return 0;
  int d = 0;
  if (!parseInts(value, &d, 1)) {
    ok = false;
    return 0;
  }
  // The remainder keeps the sign in C++, so 360 is added before the second one: -90 stays -90,
  // then becomes 270.
  d = ((d % 360) + 360) % 360;
  // uvAt and finishRegion handle quarter turns only; 45, for instance, is reported and the region
  // stays upright.
  if (d % 90 != 0) {
    ok = false;
    return 0;
  }
  return d;
}

// Region fields of whole numbers and the members they fill ("bounds"/"offsets" are the later layout).
struct RegionField {
  const char* name;
  int count;
  // Member pointers let one loop fill any of these fields. Entries past `count` are null and must
  // not be used.
  int AtlasRegion::*members[4];
};
constexpr RegionField kRegionFields[] = {
    {"xy", 2, {&AtlasRegion::x, &AtlasRegion::y}},
    {"size", 2, {&AtlasRegion::width, &AtlasRegion::height}},
    {"orig", 2, {&AtlasRegion::origWidth, &AtlasRegion::origHeight}},
    {"offset", 2, {&AtlasRegion::offsetX, &AtlasRegion::offsetY}},
    {"bounds", 4, {&AtlasRegion::x, &AtlasRegion::y, &AtlasRegion::width, &AtlasRegion::height}},
    {"offsets", 4, {&AtlasRegion::offsetX, &AtlasRegion::offsetY, &AtlasRegion::origWidth, &AtlasRegion::origHeight}},
    {"index", 1, {&AtlasRegion::index}},
};

void readRegionField(const Parser& p, AtlasRegion& r, std::string_view key, std::string_view value) {
  // Stays true for an unknown key, so such fields pass without a message.
  bool ok = true;
  if (key == "rotate") {
    r.degrees = parseDegrees(value, ok);
  } else {
    // split, pad and other fields are nine-patch data a skeleton does not use.
    for (const RegionField& f : kRegionFields) {
      if (key != f.name) continue;
      int v[4];
      ok = parseInts(value, v, f.count);
      // Copied only once all numbers are good, so a malformed field keeps the region's earlier
      // values.
      if (ok)
        for (int i = 0; i < f.count; ++i) r.*f.members[i] = v[i];
      break;
    }
  }
  if (!ok) p.bad(key, value);
}

}  // namespace

bool Atlas::parse(const std::string& text, const std::string& fileName, const TextureLoader& loader) {
  file_ = fileName;
  pages_.clear();
  regions_.clear();
  byName_.clear();
  const std::string folder = folderOf(fileName);
  Parser p{fileName};
  bool expectPage = true;
  bool inRegion = false;
  size_t pos = 0;
  // The `<=` gives text ending in a newline one more, empty line, which closes the open region
  // like any blank line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view raw(text.data() + pos, end - pos);
    pos = end + 1;
    ++p.line;
    const std::string_view line = trim(raw);
    if (line.empty()) {
      if (inRegion) finishRegion();
      inRegion = false;
      expectPage = true;
      continue;
    }
    // Taken from `raw`, as trim has removed the indentation from `line`.
    const bool indented = raw.front() == ' ' || raw.front() == '\t';
    const size_t colon = line.find(':');
    // Tested before the colon is looked at, so a page's file name may contain one.
    if (expectPage && !indented) {
      AtlasPage page;
      page.file = folder + std::string(line);
      // Loaded before the page's regions are read, because finishRegion may need the image's size.
      if (loader) page.texture = loader(page.file);
      pages_.push_back(std::move(page));
      expectPage = false;
      continue;
    }
    if (pages_.empty()) {
      logError("skeleton atlas %s:%d: field before any page: \"%.*s\"", fileName.c_str(), p.line,
               int(line.size()), line.data());
      continue;
    }
    if (colon == std::string_view::npos) {
      // finishRegion works on the last region, so it has to run before the new one is pushed.
      if (inRegion) finishRegion();
      AtlasRegion r;
      r.name = std::string(line);
      r.page = static_cast<int>(pages_.size()) - 1;
      regions_.push_back(std::move(r));
      inRegion = true;
      continue;
    }
    const std::string_view key = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    if (inRegion)
      readRegionField(p, regions_.back(), key, value);
    else
      readPageField(p, pages_.back(), key, value);
  }
  // Needed when the text does not end in a newline: the loop then stops without meeting an empty
  // line.
  if (inRegion) finishRegion();
  if (pages_.empty()) {
    logError("skeleton atlas %s: no page found", fileName.c_str());
    return false;
  }
  if (regions_.empty()) logWarning("skeleton atlas %s: no region found; its skeletons draw nothing", fileName.c_str());
  return true;
}

void Atlas::finishRegion() {
  AtlasRegion& r = regions_.back();
  // If either original side is missing, the packed size replaces both.
  if (r.origWidth <= 0 || r.origHeight <= 0) {
    r.origWidth = r.width;
    r.origHeight = r.height;
  }
  const AtlasPage& page = pages_[r.page];
  float pw = float(page.width), ph = float(page.height);
  if ((pw <= 0 || ph <= 0) && page.texture && page.texture->valid()) {
    pw = float(page.texture->width());
    ph = float(page.texture->height());
  }
  const bool turned = r.degrees == 90 || r.degrees == 270;
  // `width` and `height` describe the upright image, so a quarter turn swaps them on the page: a
  // 40 x 10 region turned by 90 at x = 100 covers x 100 to 110, which on a page 200 wide is u 0.5
  // to 0.55.
  const int storedW = turned ? r.height : r.width;
  const int storedH = turned ? r.width : r.height;
  if (pw > 0 && ph > 0) {
    r.u = r.x / pw;
    r.v = r.y / ph;
    r.u2 = (r.x + storedW) / pw;
    r.v2 = (r.y + storedH) / ph;
  } else {
    logWarning("skeleton atlas %s: page \"%s\" has no size; region \"%s\" has no texture coordinates",
               file_.c_str(), page.file.c_str(), r.name.c_str());
  }
  // Stores an index, not a pointer, since the vector may still grow and move its elements.
  byName_.emplace(r.name, regions_.size() - 1);  // the first of an indexed sequence wins
}

bool Atlas::load(const std::string& file, const TextureLoader& loader) {
  const auto text = Files::readText(file);
  if (!text) {
    Files::reportAsset(file, false);
    logError("skeleton atlas %s: cannot read the file", file.c_str());
    // parse is not reached on this path, so the name is recorded here for fileName().
    file_ = file;
    return false;
  }
  const bool ok = parse(*text, file, loader);
  Files::reportAsset(file, ok);
  return ok;
}

// Texture coordinates are not recomputed here; they rest on the page sizes known during parse,
// which is what pagesSized tells.
void Atlas::loadPages(const TextureLoader& loader) {
  for (AtlasPage& page : pages_)
    if (!page.texture && loader) page.texture = loader(page.file);
}

bool Atlas::pagesSized() const {
  for (const AtlasPage& page : pages_)
    if (page.width <= 0 || page.height <= 0) return false;
  return !pages_.empty();
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &regions_[it->second];
}

}  // namespace eng::skel
