#pragma once
// Reading JSON skeletons (the 3.8 layout, the older object layout of skins and the 4.x timeline
// names). Every problem is logged with the file name and the item; what can be shown is kept.
#include <memory>
#include <string>

#include "engine/skeleton/skeleton_data.h"

namespace eng::skel {

// Builds skeleton data from JSON text. Returns null when the text is not a readable skeleton.
// `atlas` may be empty (a missing atlas): attachments then draw nothing.
std::shared_ptr<SkeletonData> parseSkeleton(const std::string& jsonText, const std::string& fileName,
                                            std::shared_ptr<Atlas> atlas, float scale);

// Reads the atlas (with its page images through `loader`) and the JSON file; both are reported to
// the asset observer. Returns null when the JSON cannot be used.
std::shared_ptr<SkeletonData> loadSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                           float scale, const TextureLoader& loader);

}  // namespace eng::skel
