#include "engine/core/view.h"

namespace eng {

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy) { design_ = {w, h}; }

float View::scaleX() const { return frame_.width / designSize().width; }
float View::scaleY() const { return frame_.height / designSize().height; }

Vec2 View::windowToDesign(Vec2 px) const {
  const Size d = designSize();
  return {px.x / scaleX(), d.height - px.y / scaleY()};
}

Vec2 View::designToWindow(Vec2 p) const {
  const Size d = designSize();
  return {p.x * scaleX(), (d.height - p.y) * scaleY()};
}

}  // namespace eng
