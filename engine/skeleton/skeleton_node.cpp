/*
 * Puts a skeletal animation into the scene graph by joining shared, parsed skeleton data to a
 * per-node instance. A create looks the file pair and scale up in a process-wide cache and parses
 * on a miss; each node then gets its own instance over that const data. The playback calls turn
 * names into indices in the data and pass those to the instance. Frame updates only move track
 * time forward, while posing waits for drawing, which turns each visible slot into coloured
 * triangles for the render queue. When loading fails the node has neither data nor instance, and
 * its methods then do nothing or return null, false or zero.
 */
#include "engine/skeleton/skeleton_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/parsed_cache.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_instance.h"
#include "engine/skeleton/skeleton_json.h"

namespace eng {

namespace {

// Tracks beyond this are refused (a typo in a track number should not allocate thousands).
constexpr int kMaxTracks = 64;

// Blend functions per slot blend mode, for straight and premultiplied-alpha pages. Multiply and
// screen are the nearest the GL factors allow (774 = DST_COLOR, 769 = ONE_MINUS_SRC_COLOR).
struct SlotBlend {
  // Draw picks the member by the page's premultiplied flag, which also decides whether the vertex
  // colour is scaled by alpha. The two choices must agree.
  BlendFunc straight, premultiplied;
};
// Indexed directly by the numeric value of a slot's blend mode, so the rows must stay in the order
// of that enum.
constexpr SlotBlend kSlotBlends[] = {
    {BlendFunc::alpha(), BlendFunc::premultiplied()},  // normal
    {BlendFunc::additive(), {1, 1}},                    // additive
    {{774, 771}, {774, 771}},                           // multiply
    {{1, 769}, {1, 769}},                               // screen
};

// The game's clock steps 1/60 s but update() gets the step as a float: whole frames are recovered
// so that the ends of animations fall on the frame they are due.
double frameStep(float dt) {
  // A float step of 1/60 gives about 1.0000000 frames and comes back as the exact double 1/60. A
  // step of 0.02 gives 1.2 frames and is returned as it came. Requiring at least one whole frame
  // keeps a tiny step from being rounded down to no time at all.
  const double frames = double(dt) * 60.0;
  const double whole = std::round(frames);
  return whole >= 1 && std::abs(frames - whole) < 1e-4 ? whole / 60.0 : double(dt);
}

// Clamping comes first because products of slot, attachment and tint colours may leave 0..1, and
// the cast to a byte would wrap. 0.5 becomes 127.5 and rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture> loadPage(const std::string& file) {
  TextureCache& cache = TextureCache::get();
  return cache.share(cache.load(file));
}

// Skeletons read once per file pair and scale; every node made from them shares the data.
ParsedCache<skel::SkeletonData>& parsedSkeletons() {
  // Built on first use, so it does not depend on the order in which globals are initialised.
  static ParsedCache<skel::SkeletonData> cache;
  return cache;
}

// The newlines keep the parts apart, so that "ab" with "c" and "a" with "bc" get different keys.
// The scale is written with six decimals: 0.5 becomes 0.500000.
std::string skeletonKey(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  return jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale);
}

// Gives the cached data for the pair, or reads and stores it. A failed read returns null and is
// not stored, so the next create tries the files again.
std::shared_ptr<const skel::SkeletonData> sharedSkeleton(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
  const std::string key = skeletonKey(jsonFile, atlasFile, scale);
  if (auto known = parsedSkeletons().find(key)) {
    // Observers hear of every file a create asks for, as on the first read.
    if (known->atlas) {
      known->atlas->loadPages(loadPage);  // parsed ahead without them
      // Runs after loadPages so that the reported result reflects the images just asked for.
      for (const skel::AtlasPage& page : known->atlas->pages())
        Files::reportAsset(page.file, page.texture && page.texture->valid());
      Files::reportAsset(atlasFile, !known->atlas->empty());
    }
    Files::reportAsset(jsonFile, true);
    return known;
  }
  std::shared_ptr<const skel::SkeletonData> data = skel::loadSkeleton(jsonFile, atlasFile, scale, loadPage);
  if (data) parsedSkeletons().store(key, data, {jsonFile, atlasFile});
  return data;
}

}  // namespace

void SkeletonNode::parseAhead(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  if (parsed(jsonFile, atlasFile, scale)) return;
  // The empty loader leaves the page images out; the cache-hit path of sharedSkeleton loads them
  // when the first node is made.
  std::shared_ptr<const skel::SkeletonData> data = skel::loadSkeleton(jsonFile, atlasFile, scale, {});
  if (data && data->atlas && data->atlas->pagesSized())
    parsedSkeletons().store(skeletonKey(jsonFile, atlasFile, scale), data, {jsonFile, atlasFile});
}

bool SkeletonNode::parsed(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  return parsedSkeletons().find(skeletonKey(jsonFile, atlasFile, scale)) != nullptr;
}

// Defined here because the header only forward-declares SkeletonInstance, and destroying the
// unique_ptr member needs the complete type.
SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

// Always returns a node, even when nothing could be read. instance_ is made only when data_ is
// set, so a valid index found in data_ is enough reason for the other methods to use instance_
// unchecked.
std::unique_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
  auto node = std::make_unique<SkeletonNode>();
  node->file_ = jsonFile;
  node->data_ = sharedSkeleton(jsonFile, atlasFile, scale);
  if (node->data_) node->instance_ = std::make_unique<skel::SkeletonInstance>(node->data_);
  return node;
}

namespace {
// Accepts tracks 0 to 63. Callers look the animation name up first, so a call with both a bad name
// and a bad track logs only the name.
bool trackUsable(const std::string& file, int track) {
  if (track >= 0 && track < kMaxTracks) return true;
  logWarning("skeleton %s: track %d is out of range", file.c_str(), track);
  return false;
}
}  // namespace

TrackEntry* SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  // Missing data and an unknown name both end as -1 and share one warning path.
  const int index = data_ ? data_->findAnimation(name) : -1;
  if (index < 0) {
    logWarning("skeleton %s: no animation \"%s\"; track %d is left as it was", file_.c_str(), name.c_str(), track);
    return nullptr;
  }
  if (!trackUsable(file_, track)) return nullptr;
  return instance_->setAnimation(track, index, loop);
}

TrackEntry* SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  const int index = data_ ? data_->findAnimation(name) : -1;
  if (index < 0) {
    logWarning("skeleton %s: no animation \"%s\" to queue; track %d is left as it was", file_.c_str(),
               name.c_str(), track);
    return nullptr;
  }
  if (!trackUsable(file_, track)) return nullptr;
  return instance_->addAnimation(track, index, loop, delay);
}

TrackEntry* SkeletonNode::current(int track) const { return instance_ ? instance_->current(track) : nullptr; }

void SkeletonNode::clearTracks() {
  if (!instance_) return;
  instance_->clearTracks();
}

bool SkeletonNode::hasAnimation(const std::string& name) const { return data_ && data_->findAnimation(name) >= 0; }

// An unknown name gives 0 without a warning, unlike setAnimation.
float SkeletonNode::animationDuration(const std::string& name) const {
  const int index = data_ ? data_->findAnimation(name) : -1;
  return index < 0 ? 0.0f : data_->animations[index].duration;
}

SkeletonSlot* SkeletonNode::findSlot(const std::string& name) {
  const int index = data_ ? data_->findSlot(name) : -1;
  if (index < 0) {
    logWarning("skeleton %s: no slot \"%s\"", file_.c_str(), name.c_str());
    return nullptr;
  }
  // Points into the instance's own slot storage, so the caller must not keep it longer than this
  // node.
  return &instance_->slots()[index];
}

bool SkeletonNode::setSkin(const std::string& name) {
  const int index = data_ ? data_->findSkin(name) : -1;
  // Fails either because the name is unknown or because the instance refuses the index; both give
  // the same warning.
  if (index < 0 || !instance_->setSkin(index)) {
    logWarning("skeleton %s: no skin \"%s\"", file_.c_str(), name.c_str());
    return false;
  }
  return true;
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonNode::update(float dt) {
  if (!instance_) return;
  // Whole frames are recovered before scaling. At a time scale of 0.5 a frame must advance 1/120
  // s, and the scaled value would no longer be recognised as a whole frame.
  instance_->advance(frameStep(dt) * timeScale_);
}

void SkeletonNode::draw(RenderQueue& queue, const Mat4& world) {
  if (!instance_ || opacity() == 0) return;
  // Posed at every draw: tracks, slot colours and skins may all have changed since the last one.
  instance_->pose();
  const Color3B tint = color();
  const float nodeAlpha = opacity() / 255.0f;
  const auto& slots = instance_->slots();
  // Follows the instance's current draw order, not slot order, since later triangles are meant to
  // cover earlier ones. Indices from it address the slots.
  for (int index : instance_->drawOrder()) {
    const skel::Slot& slot = slots[index];
    const skel::Attachment* att = instance_->attachmentOf(index);
    // An attachment without a region has no atlas page. The atlas is only dereferenced past this
    // test, which matters because the skeleton may have been read without one.
    if (!att || !att->region) continue;
    const skel::AtlasPage& page = data_->atlas->pages()[att->region->page];
    if (page.texture && !page.texture->valid()) continue;
    const float a = slot.shown.a * att->color.a * nodeAlpha;
    if (a <= 0) continue;
    // Premultiplied pages need the vertex colour scaled by alpha too. With full red and a = 0.5
    // the red byte is 128 on such a page and 255 on a straight one; the alpha byte is 128 on both.
    const float rgbScale = page.premultiplied ? a : 1.0f;
    const Color4B c{toByte(slot.shown.r * att->color.r * tint.r / 255.0f * rgbScale),
                    toByte(slot.shown.g * att->color.g * tint.g / 255.0f * rgbScale),
                    toByte(slot.shown.b * att->color.b * tint.b / 255.0f * rgbScale), toByte(a)};
    const size_t n = size_t(att->vertexCount);
    // Two floats per vertex. The buffer must be sized before computeVertices, which gets only a
    // raw pointer; the vectors are members so their memory is reused by later slots and draws.
    worldVertices_.resize(n * 2);
    vertices_.resize(n);
    instance_->computeVertices(*att, index, worldVertices_.data());
    for (size_t i = 0; i < n; ++i) {
      // Positions are projected here, vertex by vertex, so the queue receives finished points and
      // no matrix.
      const Vec2 p = queue.project(world, {worldVertices_[i * 2], worldVertices_[i * 2 + 1]});
      vertices_[i] = {p.x, p.y, att->uvs[i * 2], att->uvs[i * 2 + 1], c};
    }
    const SlotBlend& blend = kSlotBlends[static_cast<int>(slot.data().blend)];
    queue.addTriangles(page.texture.get(), page.premultiplied ? blend.premultiplied : blend.straight, vertices_.data(),
                       n, att->triangles.data(), att->triangles.size());
  }
}

Rect SkeletonNode::boundingBox() const {
  if (!data_) return Node::boundingBox();
  // Uses the bounds stored in the shared data, so the box does not follow the current pose.
  return nodeToParentTransform().transformRect(data_->bounds);
}

}  // namespace eng
