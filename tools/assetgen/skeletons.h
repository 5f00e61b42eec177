#pragma once
// Cartoon figure skeletons: JSON skeleton (3.8 layout), text atlas and page image.
#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen {

class Labeller;

struct SkeletonSlot {
  std::string figure, name, bone;
  float x, y, width, height;
  std::string shape, colour;
};
struct SkeletonAnimation {
  std::string name;
  float duration;
  std::vector<std::string> motions;
};
struct SkeletonTable {
  std::vector<SkeletonSlot> slots;
  std::vector<SkeletonAnimation> animations;
};

bool readSkeletonTable(const std::string& path, SkeletonTable& table, std::string& error);
bool knownMotion(const std::string& motion);

// Writes FIGURE.json, FIGURE.atlas and FIGURE.png into `dir` for the manifest row of the JSON file.
bool writeSkeleton(const Entry& e, const SkeletonTable& table, const std::string& dir, std::string& error);

}  // namespace assetgen
