/*
 * Describes the disco stage as three tables and turns them into live nodes. Small helpers each
 * fill in one Element, the make functions string them together, and each table is made on first
 * use and kept. Build walks a table in order, looks up each parent among the nodes it has just
 * made, places the new node and starts the endless action that motionOf picks for it. Parents are
 * named by index, so order matters: a parent must stand before its children, and an inserted
 * element shifts the indices after it.
 */
#include "game/games/dance/dance_stage.h"

#include <string>

#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/generator.h"

using namespace eng;

namespace dance {

namespace {

// Build tests only anchorX: a negative value leaves the node's anchor alone, and anchorY is then
// ignored.
constexpr float kNoAnchor = -1;

// Frame lists of the Frames motion, by index.
const std::vector<std::vector<std::string>>& frameLists() {
  // The order must match the index constants and kFrameDelay below. The second and third lists
  // hold the same two images in opposite order, so the two lights of a speaker box swap images in
  // opposite phase.
  static const std::vector<std::vector<std::string>> lists = {
      {"TQD_200621_V6BckTopLght2.png", "TQD_200621_V6BckTopLght3.png", "TQD_200621_V6BckTopLght1.png"},
      {"TQD_200621_V6Speaker1L2.png", "TQD_200621_V6Speaker1L1.png"},
      {"TQD_200621_V6Speaker1L1.png", "TQD_200621_V6Speaker1L2.png"},
      {"TQD_200621_V6Speaker3Fram2.png", "TQD_200621_V6Speaker3Fram1.png"},
      {"TQD_200621_V6FloorAn29.png", "TQD_200621_V6FloorAn28.png"},
      {"TQD_200621_V6FloorL1.png", "TQD_200621_V6FloorL2.png", "TQD_200621_V6FloorL3.png",
       "TQD_200621_V6FloorL4.png", "TQD_200621_V6FloorL5.png", "TQD_200621_V6FloorL6.png"},
  };
  return lists;
}
constexpr int kTopLightFrames = 0, kUpperLightFrames = 1, kLowerLightFrames = 2, kStageFrameFrames = 3,
              kFloorAnFrames = 4, kFloorLightFrames = 5;
// Seconds per frame, one entry for each list in frameLists; a new list needs an entry here too,
// because motionOf uses the same index for both.
constexpr double kFrameDelay[] = {0.7, 0.5, 0.5, 0.5, 0.5, 0.5};

// Gives every field its neutral value, in declaration order. The makers below start from it, so a
// new field of Element has to be filled in here as well.
Element plain(const char* file, float x, float y, int parent = kOnLayer) {
  return {file, parent, Place::At, x, y, 1, kNoAnchor, kNoAnchor, false, Motion::None, 0, 0, 0, false};
}
// The zero position is only a filler: for ParentCentre, Build computes the place from the parent
// node.
Element centred(const char* file, int parent) {
  Element e = plain(file, 0, 0, parent);
  e.place = Place::ParentCentre;
  return e;
}
// Overwrites all four motion fields, so arguments left out reset earlier values to 0.
Element with(Element e, Motion m, float a = 0, float halfTime = 0, int pattern = 0) {
  e.motion = m;
  e.a = a;
  e.halfTime = halfTime;
  e.pattern = pattern;
  return e;
}
Element anchored(Element e, float ax, float ay) {
  e.anchorX = ax;
  e.anchorY = ay;
  return e;
}
Element scaled(Element e, float s) {
  e.scale = s;
  return e;
}
// Stores no coordinates because the wall's place depends on the orientation, which Build asks for
// each time, while the table is made only once.
Element atWall(const char* file) {
  Element e = plain(file, 0, 0);
  e.place = Place::Wall;
  return e;
}
Element mirrored(Element e) {
  e.flipX = true;
  return e;
}
Element wipe(const char* file, float x, float y, int parent, int pattern, bool reversed) {
  Element e = with(plain(file, x, y, parent), Motion::Wipe, 0, 0, pattern);
  e.reversed = reversed;
  return e;
}

// Each index kept in a local below is read right after its element is pushed; a push in between
// would hang the children on the wrong parent.
std::vector<Element> makeBack() {
  std::vector<Element> t;
  t.push_back(atWall("TQD_200621_V6BGWall.png"));
  t.push_back(plain("TQD_200621_V6FloorB.png", 512, 236));
  t.push_back(plain("TQD_200621_V6BckBG.png", 512, 604));
  struct Light {
    const char* file;
    float x, y;
    bool first;
  };
  const Light lights[] = {{"TQD_200621_V6BckLght1.png", 401, 735, true},
                          {"TQD_200621_V6BckLght1.png", 610, 738, true},
                          {"TQD_200621_V6BckLght2.png", 322, 734, false},
                          {"TQD_200621_V6BckLght2.png", 689, 738, false}};
  for (const Light& l : lights) {
    t.push_back(plain(l.file, l.x, l.y));
    const int light = static_cast<int>(t.size()) - 1;
    Element beam = l.first ? anchored(centred("TQD_200621_V6BckLght1Ef.png", light), 0.5f, 0.9f)
                           : anchored(centred("TQD_200621_V6BckLght2Ef.png", light), 0.6f, 0.9f);
    // The inner pair swings by +10 first and the outer pair by -10, so they move against each
    // other. One swing takes 0.5 + 1 + 0.5 = 2 s.
    t.push_back(with(beam, Motion::Turn, l.first ? 10.0f : -10.0f, 0.5f));
  }
  t.push_back(plain("TQD_200621_V6BckDJ.png", 512, 518));
  // Taken before BckDJF is added, so the four wipes become children of BckDJ and their coordinates
  // are in its space.
  const int booth = static_cast<int>(t.size()) - 1;
  t.push_back(plain("TQD_200621_V6BckDJF.png", 512, 582));
  t.push_back(wipe("TQD_200621_V6BckDJFL11.png", 120, 92, booth, 1, true));
  t.push_back(wipe("TQD_200621_V6BckDJFL12.png", 120, 92, booth, 2, false));
  t.push_back(wipe("TQD_200621_V6BckDJFL21.png", 121, 36, booth, 3, false));
  t.push_back(wipe("TQD_200621_V6BckDJFL22.png", 120, 36, booth, 4, true));
  // With a = 50 the strip goes from x 500 to 550, then 450, then back to 500. The next one, with a
  // = -75, goes from 560 to 485 and back.
  t.push_back(with(plain("TQD_200621_V6BckDJTopL1.png", 500, 582), Motion::Slide, 50));
  t.push_back(with(plain("TQD_200621_V6BckDJTopL2.png", 560, 584), Motion::SlideBack, -75));
  t.push_back(with(plain("TQD_200621_V6BckTopLght1.png", 512, 746), Motion::Frames, 0, 0, kTopLightFrames));
  t.push_back(plain("TQD_200621_V6TopSpeaker.png", 512, 722));
  struct Side {
    float x, s;
  };
  // The base scale is passed twice on purpose: once as the sprite's scale and once as the motion's
  // a. SpeakerBody scales to absolute values, so 0.95 beats up to 1.05 and returns to 0.95; a
  // different a would change the box's resting size after the first beat.
  for (const Side& sp : {Side{60, 0.95f}, Side{960, 0.95f}, Side{170, 0.65f}, Side{850, 0.65f}}) {
    t.push_back(with(scaled(anchored(plain("TQD_200621_V6Speaker1.png", sp.x, 450), 0.5f, 0), sp.s),
                     Motion::SpeakerBody, sp.s));
    const int body = static_cast<int>(t.size()) - 1;
    t.push_back(with(plain("TQD_200621_V6Speaker1F.png", 50, 140, body), Motion::SpeakerCone));
    // The index is worked out before this push happens, so size() - 1 is still the cone added just
    // above, and the light pulses along with it.
    t.push_back(with(centred("TQD_200621_V6Speaker1L1.png", static_cast<int>(t.size()) - 1), Motion::Frames, 0, 0,
                     kUpperLightFrames));
    t.push_back(with(plain("TQD_200621_V6Speaker1F.png", 50, 50, body), Motion::SpeakerCone));
    t.push_back(with(centred("TQD_200621_V6Speaker1L2.png", static_cast<int>(t.size()) - 1), Motion::Frames, 0, 0,
                     kLowerLightFrames));
  }
  return t;
}

std::vector<Element> makeMiddle() {
  std::vector<Element> t;
  // Has to stay first, because the frame images, the centre piece and the handles name it by the
  // literal index 0.
  t.push_back(atWall("TQD_200621_V6Speaker3.png"));  // 0: the stage frame
  t.push_back(with(centred("TQD_200621_V6Speaker3Fram1.png", 0), Motion::Frames, 0, 0, kStageFrameFrames));
  t.push_back(centred("TQD_200621_V6Speaker3F.png", 0));
  // The handles are placed in the frame's own space, one pair at either side of the stage.
  t.push_back(plain("TQD_200621_V6Speaker3Hndl2.png", 1098, 426, 0));
  t.push_back(mirrored(plain("TQD_200621_V6Speaker3Hndl2.png", 203, 425, 0)));
  t.push_back(plain("TQD_200621_V6Speaker3Hndl1.png", 1100, 425, 0));
  t.push_back(mirrored(plain("TQD_200621_V6Speaker3Hndl1.png", 203, 426, 0)));
  t.push_back(plain("TQD_200621_V6Floor.png", 507, 294));
  const int floor = static_cast<int>(t.size()) - 1;
  t.push_back(with(centred("TQD_200621_V6FloorAn28.png", floor), Motion::Frames, 0, 0, kFloorAnFrames));
  t.push_back(with(centred("TQD_200621_V6FloorL1.png", floor), Motion::Frames, 0, 0, kFloorLightFrames));
  t.push_back(with(anchored(plain("TQD_200621_V6FloorSpeaker1.png", -80, 160), 0.5f, 0), Motion::FloorSpeaker));
  t.push_back(with(anchored(plain("TQD_200621_V6FloorSpeaker2.png", 1100, 160), 0.5f, 0), Motion::FloorSpeaker));
  return t;
}

constexpr int kFrontSpeaker = 0;

std::vector<Element> makeFront() {
  std::vector<Element> t;
  // Must stay at index kFrontSpeaker: the cones below use it as parent, and FrontSpeakerIndex
  // hands the same index to callers.
  t.push_back(plain("TQD_200621_V6Speaker4.png", 512, 120));  // kFrontSpeaker
  const char* lights[4][2] = {{"TQD_200621_V6Speaker4L11.png", "TQD_200621_V6Speaker4L12.png"},
                              {"TQD_200621_V6Speaker4L21.png", "TQD_200621_V6Speaker4L22.png"},
                              {"TQD_200621_V6Speaker4L31.png", "TQD_200621_V6Speaker4L32.png"},
                              {"TQD_200621_V6Speaker4L41.png", "TQD_200621_V6Speaker4L42.png"}};
  const float coneX[4] = {150, 335, 520, 705};
  int pattern = 1;
  for (int c = 0; c < 4; ++c) {
    t.push_back(with(plain("TQD_200621_V6Speaker4F.png", coneX[c], 202, kFrontSpeaker), Motion::FrontCone));
    const int cone = static_cast<int>(t.size()) - 1;
    t.push_back(wipe(lights[c][0], 71, 53, cone, pattern, true));
    // Steps through 1, 2, 3, 4 and back to 1. With two lights to a cone, the first and third cones
    // get patterns 1 and 2, the second and fourth get 3 and 4.
    pattern = pattern % 4 + 1;
    t.push_back(wipe(lights[c][1], 71, 53, cone, pattern, false));
    pattern = pattern % 4 + 1;
  }
  struct Cone {
    const char* file;
    float x, turn;
  };
  constexpr Cone kLightCones[6] = {
      {"TQD_200621_V6LightEff1.png", -115, 20}, {"TQD_200621_V6LightEff2.png", 42, 15},
      {"TQD_200621_V6LightEff3.png", 243, 10},  {"TQD_200621_V6LightEff4.png", 536, -10},
      {"TQD_200621_V6LightEff5.png", 724, -15}, {"TQD_200621_V6LightEff6.png", 896, -20},
  };
  // The signs in the table make the first three beams start turning one way and the last three the
  // other; a half time of 1 s gives a 4 s swing.
  for (const Cone& c : kLightCones)
    t.push_back(with(anchored(plain(c.file, c.x, 770), 0.1f, 0.9f), Motion::Turn, c.turn, 1.0f));
  return t;
}

// Ends with the node shown, so the next cycle's wipe is visible. Its five delays of 0.5 s add up
// to kBlinkTail, which must change with them.
ActionPtr blinkTail() {
  return act::seq(act::delay(0.5), act::hide(), act::delay(0.5), act::show(), act::delay(0.5), act::hide(),
                  act::delay(0.5), act::show(), act::delay(0.5));
}

struct WipeTiming {
  double before, wipe, after;
};
// Each row adds up to 2.5 s. With the 2.5 s blink tail, every pattern therefore lasts 5 s, and
// lights started together stay in step.
constexpr WipeTiming kWipes[4] = {{0, 1.5, 1.0}, {1.5, 1.0, 0}, {1.0, 1.5, 0}, {0, 1.0, 1.5}};
constexpr double kBlinkTail = 2.5;

// Returns null for an element without motion. Each action ends where it began, so repeating it
// does not make the element drift: Turn, for example, adds up to a - 2a + a = 0.
ActionPtr motionOf(const Element& e) {
  switch (e.motion) {
    case Motion::None: return nullptr;
    case Motion::Turn:
      return act::repeatForever(act::seq(act::rotateBy(e.halfTime, e.a), act::rotateBy(2 * e.halfTime, -2 * e.a),
                                         act::rotateBy(e.halfTime, e.a)));
    case Motion::Slide:
      return act::repeatForever(
          act::seq(act::moveBy(1, {e.a, 0}), act::moveBy(2, {-2 * e.a, 0}), act::moveBy(1, {e.a, 0})));
    case Motion::SlideBack: return act::repeatForever(act::seq(act::moveBy(1, {e.a, 0}), act::moveBy(1, {-e.a, 0})));
    case Motion::Frames: {
      FrameAnimation anim;
      // Here pattern is an index into the frame lists from 0, unlike the wipe patterns, which
      // count from 1.
      anim.frames = frameLists()[e.pattern];
      anim.delayPerFrame = kFrameDelay[e.pattern];
      return act::repeatForever(act::animate(std::move(anim)));
    }
    // This motion, SpeakerCone and FloorSpeaker each last 1 s in all, which keeps the speakers on
    // a common beat.
    case Motion::SpeakerBody:
      return act::repeatForever(act::seq(act::delay(0.5), act::elasticOut(act::scaleTo(0.3, e.a + 0.1f), 0.3f),
                                         act::scaleTo(0.2, e.a)));
    case Motion::SpeakerCone:
      return act::repeatForever(
          act::seq(act::scaleTo(0.2, 0.85f), act::elasticOut(act::scaleTo(0.3, 1.0f), 0.3f), act::delay(0.5)));
    case Motion::FloorSpeaker:
      return act::repeatForever(
          act::seq(act::elasticOut(act::scaleTo(0.3, 0.95f), 0.3f), act::scaleTo(0.2, 1.0f), act::delay(0.5)));
    // One round takes 3 + 2 * (0.1 + 0.4 + 0.2 + 0.3) = 5 s, as long as a wipe cycle. The cone
    // shrinks at 3 s and 4 s, just when its lights hide, and springs back at 3.5 s and 4.5 s, when
    // they show again.
    case Motion::FrontCone:
      return act::repeatForever(act::seq(
          act::delay(3), act::repeat(act::seq(act::scaleTo(0.1, 0.9f), act::delay(0.4),
                                              act::elasticOut(act::scaleTo(0.2, 1.0f), 0.3f), act::delay(0.3)),
                                     2)));
    case Motion::Wipe: return WipePattern(e.pattern);
  }
  return nullptr;
}

Vec2 wallPosition() { return scenekit::IsLandscape() ? Vec2{512, 384} : Vec2{384, 512}; }

}  // namespace

const std::vector<Element>& StageBack() {
  static const std::vector<Element> t = makeBack();
  return t;
}
const std::vector<Element>& StageMiddle() {
  static const std::vector<Element> t = makeMiddle();
  return t;
}
const std::vector<Element>& StageFront() {
  static const std::vector<Element> t = makeFront();
  return t;
}
int FrontSpeakerIndex() { return kFrontSpeaker; }

ActionPtr WipePattern(int pattern) {
  // The mask keeps the row index within 0..3: pattern 1 gives row 0, 4 gives row 3, and 5 wraps
  // round to row 0.
  const WipeTiming& w = kWipes[(pattern - 1) & 3];
  std::vector<ActionPtr> steps;
  if (w.before > 0) steps.push_back(act::delay(w.before));
  steps.push_back(act::progressFromTo(w.wipe, 0, 100));
  if (w.after > 0) steps.push_back(act::delay(w.after));
  steps.push_back(blinkTail());
  // Empties the bar at once. Without it, patterns 2 and 3 would show a full light during the delay
  // that opens their next cycle.
  steps.push_back(act::progressFromTo(0, 0, 0));
  return act::repeatForever(act::sequence(std::move(steps)));
}

// Must add up the same parts as WipePattern; for pattern 2 that is 1.5 + 1.0 + 0 + 2.5 = 5 s.
double WipeCycleSeconds(int pattern) {
  const WipeTiming& w = kWipes[(pattern - 1) & 3];
  return w.before + w.wipe + w.after + kBlinkTail;
}

std::vector<Node*> Build(Node* layer, const std::vector<Element>& table) {
  std::vector<Node*> nodes;
  nodes.reserve(table.size());
  for (const Element& e : table) {
    // Works only for a parent with a smaller index, since nodes holds just the elements built so
    // far.
    Node* parent = e.parent == kOnLayer ? layer : nodes[static_cast<size_t>(e.parent)];
    Vec2 pos{e.x, e.y};
    if (e.place == Place::ParentCentre) pos = Gen.GetCenter(parent);
    if (e.place == Place::Wall) pos = wallPosition();
    Node* node = nullptr;
    // A wipe needs a progress timer in place of a sprite; scale and flipX of the element are not
    // applied on this path.
    if (e.motion == Motion::Wipe) {
      auto bar = ProgressTimer::create(e.file);
      bar->setType(ProgressTimer::Type::Radial);
      bar->setReverseDirection(e.reversed);
      bar->setPosition(pos);
      node = parent->addChild(std::move(bar));
    } else {
      Sprite* s = Gen.GetSprite(parent, e.scale, e.file, pos);
      s->setFlippedX(e.flipX);
      node = s;
    }
    // Turning and scaling work about the anchor, so it decides the pivot of a beam and the point
    // from which a speaker grows.
    if (e.anchorX >= 0) node->setAnchorPoint({e.anchorX, e.anchorY});
    if (ActionPtr m = motionOf(e)) node->runAction(std::move(m));
    // Exactly one node is pushed per element; this keeps node indices equal to table indices, for
    // the parent lookup and for callers.
    nodes.push_back(node);
  }
  return nodes;
}

}  // namespace dance
