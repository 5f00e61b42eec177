#pragma once
// The asset pack manifest: one tab-separated row per file of the pack,
//   name  kind  width  height  shape  colour  label
// "#" starts a comment line. Images use every column; sounds give their character in `shape` (speech
// its words in `label`);
// particles give their effect in `shape`, their colour, and in `label` either "embedded" (texture
// stored inside the file) or the texture's file name; skeletons name their figure in `shape`.
// Header-only so that the pack checks read the manifest the same way the generator does.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

struct Entry {
  std::string name, kind;
  int width = 0, height = 0;
  std::string shape, colour, label;
  int line = 0;

  // "fruit:3" -> painter "fruit", argument 3 (frame number, fill level...); 0 when absent.
  std::string painter() const { return shape.substr(0, shape.find(':')); }
  int argument() const {
    auto c = shape.find(':');
    return c == std::string::npos ? 0 : std::atoi(shape.c_str() + c + 1);
  }
  // "emoji:red-apple" -> "red-apple": the argument as text; "" when absent.
  std::string parameter() const {
    auto c = shape.find(':');
    return c == std::string::npos ? "" : shape.substr(c + 1);
  }
};

inline std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cols;
  std::stringstream ss(line);
  std::string col;
  while (std::getline(ss, col, '\t')) cols.push_back(col);
  return cols;
}

// Reads the manifest; on a malformed row sets `error` to "FILE:LINE: reason" and returns nothing.
inline std::optional<std::vector<Entry>> readManifest(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<Entry> entries;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    auto c = splitTabs(line);
    if (c.size() != 7) {
      error = path + ":" + std::to_string(n) + ": expected 7 columns, found " + std::to_string(c.size());
      return std::nullopt;
    }
    Entry e{c[0], c[1], 0, 0, c[4], c[5], c[6], n};
    if (e.kind == "image") {
      e.width = std::atoi(c[2].c_str());
      e.height = std::atoi(c[3].c_str());
      if (e.width <= 0 || e.height <= 0) {
        error = path + ":" + std::to_string(n) + ": image " + e.name + " needs a size";
        return std::nullopt;
      }
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace assetgen
