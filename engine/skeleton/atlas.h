#pragma once
// The text texture atlas of a skeleton: page images and the named regions packed into them.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class Texture;
}

namespace eng::skel {

struct AtlasPage {
  std::string file;     // image file, relative to the asset root
  int width = 0, height = 0;
  bool premultiplied = false;
  // Held so that a purge of the texture cache keeps it; null when no loader was given.
  std::shared_ptr<Texture> texture;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  // Placement in the page (pixels, y down) of the stored image; a turned image occupies
  // `height` x `width` there.
  int x = 0, y = 0;
  int width = 0, height = 0;      // packed size, upright
  int origWidth = 0, origHeight = 0;
  int offsetX = 0, offsetY = 0;   // packed image inside orig, from the bottom-left
  int degrees = 0;                // stored turned clockwise by 0, 90, 180 or 270 degrees
  int index = -1;
  // Page texture coordinates (0..1, v down) of the stored rectangle.
  float u = 0, v = 0, u2 = 0, v2 = 0;

  // Texture coordinates of a point of the upright packed image given in 0..1 (s right, t down).
  void uvAt(float s, float t, float& outU, float& outV) const;
};

// Loads the image files of the atlas pages.
using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& file)>;

class Atlas {
 public:
  // Parses atlas text; problems are logged with `fileName` and the line. Returns false when no page
  // could be read (the atlas is then empty).
  bool parse(const std::string& text, const std::string& fileName, const TextureLoader& loader);
  // Reads and parses a file (reported to the asset observer).
  bool load(const std::string& file, const TextureLoader& loader);

  // Loads the images of the pages that have none (an atlas parsed without a loader).
  void loadPages(const TextureLoader& loader);
  // Whether every page tells its size, so that the regions' texture coordinates need no image.
  bool pagesSized() const;

  const AtlasRegion* findRegion(const std::string& name) const;
  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }
  const std::string& fileName() const { return file_; }
  bool empty() const { return pages_.empty(); }

 private:
  void finishRegion();
  std::string file_;
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string, size_t> byName_;
};

}  // namespace eng::skel
