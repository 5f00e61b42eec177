#pragma once
// Drawing of host overlays (ad cards, banners, the parental gate) in design coordinates, over the
// game and outside its scene graph.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/render_queue.h"

namespace eng {
class Label;
}

namespace host {

class OverlayPainter {
 public:
  OverlayPainter();
  ~OverlayPainter();
  void fill(eng::RenderQueue& queue, const eng::Rect& r, eng::Color4B colour);
  // A frame of the given thickness inside the rectangle.
  void frame(eng::RenderQueue& queue, const eng::Rect& r, float thickness, eng::Color4B colour);
  // One line of text centred on the point.
  void text(eng::RenderQueue& queue, const std::string& line, eng::Vec2 centre, float size, eng::Color4B colour);

 private:
  eng::Label* label(const std::string& line, float size);
  std::map<std::pair<std::string, int>, std::unique_ptr<eng::Label>> labels_;
};

}  // namespace host
