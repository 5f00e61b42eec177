/*
 * Plays one trip of the bucket, driven by Moved as the held tool is dragged. The sprite's opacity
 * stores the load, 255 empty and 254 full, a difference the eye does not notice. An empty bucket
 * over a visible pile fills; a full one over the drop rectangle starts a chain of tilt, Pour, wait
 * and flight home.
 */
#include "game/games/outdoor/bucket.h"

#include "engine/core/action.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using namespace eng;

namespace outdoor::bucket {

namespace {

constexpr float kTipped = -50;

void Pour(ActivityView& v, const Trip& trip) {
  Sprite* bucket = v.tool[trip.tool];
  Gen.PlayParAny(bucket, "TQD_200621_V3SupadiPar.plist", {40, 50}, true, 0, 2.0f, 50);
  PlayEffect("TQD_200621_SandPour3Snd.mp3");
  ActivityView* view = &v;
  Node* receiver = trip.receiver;
  trip.load->runAction(
      act::seq(act::scaleTo(2.0, 0.0f), act::call([view, receiver] { Gen.PlayCompPar(view, receiver->position(), true); })));
  if (trip.pouring) trip.pouring();
}

}  // namespace

Sprite* Add(ActivityView& v, int tool) {
  Sprite* bucket = v.tool[tool] = Gen.GetSprite(&v, 1.0f, kRestImage, kParkPosition, 5);
  return Gen.GetSprite(bucket, 0.0f, kLoadImage, kLoadAt);
}

bool IsFull(const Sprite* bucket) { return bucket->opacity() == kFull; }

void Moved(ActivityView& v, Trip trip) {
  Sprite* bucket = v.tool[trip.tool];
  if (!IsFull(bucket)) {
    if (trip.pile->isVisible() && tooldrag::BoxesMeet(v.probe, trip.pile)) {
      bucket->setOpacity(kFull);
      trip.pile->setVisible(false);
      trip.load->setScale(1.0f);
    }
    return;
  }
  if (!tooldrag::BoxMeetsRect(v.probe, trip.drop)) return;
  // Marked done, emptied and with the probe parked before the flight starts, so a further move
  // cannot pour twice.
  v.done[trip.step] = 1;
  bucket->setOpacity(kEmpty);
  tooldrag::Park(v.probe);
  ActivityView* view = &v;
  const Vec2 pourPoint = trip.pourPoint;
  const int tool = trip.tool;
  // Taken out first, since `trip` itself is moved into the Pour callback within the same
  // expression.
  auto home = std::move(trip.home);
  bucket->runAction(act::seq(act::together(act::moveTo(0.5, pourPoint), act::rotateTo(0.5, kTipped)),
                             act::call([view, trip = std::move(trip)] { Pour(*view, trip); }), act::delay(2.5),
                             act::call([view, tool, home = std::move(home)] { view->sendToolHome(tool, kRestImage, home); })));
}

}  // namespace outdoor::bucket
