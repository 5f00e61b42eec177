/*
 * Converts points between window and design, working out scale and offset afresh from the current
 * sizes at each call.
 */
#include "engine/core/view.h"

#include <algorithm>

namespace eng {

// A zero or negative side counts as no design, so the frame size stands in.
void View::setDesignResolutionSize(float w, float h, ResolutionPolicy) { design_ = {w, h}; }

namespace {
// The smaller ratio fits both axes: 1024 x 768 in 1920 x 1080 gives min(1.875, 1.40625) = 1.40625.
float fitScale(Size frame, Size design) { return std::min(frame.width / design.width, frame.height / design.height); }
}  // namespace

float View::scaleX() const {
  return keepAspect_ ? fitScale(frame_, designSize()) : frame_.width / designSize().width;
}
float View::scaleY() const {
  return keepAspect_ ? fitScale(frame_, designSize()) : frame_.height / designSize().height;
}

Vec2 View::frameOffset() const {
  const Size d = designSize();
  return {(frame_.width - d.width * scaleX()) * 0.5f, (frame_.height - d.height * scaleY()) * 0.5f};
}

// Points on the bands are not clamped and land outside the design rectangle.
Vec2 View::windowToDesign(Vec2 px) const {
  const Size d = designSize();
  const Vec2 o = frameOffset();
  return {(px.x - o.x) / scaleX(), d.height - (px.y - o.y) / scaleY()};
}

// The offset is in pixels, so it is added after scaling.
Vec2 View::designToWindow(Vec2 p) const {
  const Size d = designSize();
  const Vec2 o = frameOffset();
  return {p.x * scaleX() + o.x, (d.height - p.y) * scaleY() + o.y};
}

}  // namespace eng
