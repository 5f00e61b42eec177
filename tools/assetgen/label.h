#pragma once
// Small text labels drawn onto placeholder pictures with the pack's TrueType font.
#include <mutex>
#include <string>

#include "canvas.h"
#include "painters.h"

namespace assetgen {

class Labeller {
 public:
  explicit Labeller(const std::string& fontFile);
  ~Labeller();
  bool ok() const { return ok_; }
  // Writes `text` where it fits (shrinking to a minimum size); the text shows only on the picture,
  // never on its transparent surround.
  void draw(Canvas& c, const std::string& text, LabelPlace place);

 private:
  bool ok_ = false;
  std::string fontFile_;
  std::mutex mutex_;  // the font rasteriser is shared by all workers
};

}  // namespace assetgen
