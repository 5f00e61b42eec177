#pragma once
// One playing skeleton: its tracks of animation entries, the pose they give (bone transforms, slot
// attachments and colours, draw order) and the world vertices of the attachments.
#include <memory>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_node.h"

namespace eng::skel {

struct Bone {
  float local[kBonePropertyCount] = {0, 0, 0, 1, 1, 0, 0};
  // World transform in skeleton space: (x, y) -> (a x + b y + worldX, c x + d y + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  Vec2 toWorld(float x, float y) const { return {a * x + b * y + worldX, c * x + d * y + worldY}; }
};

class Slot final : public SkeletonSlot {
 public:
  explicit Slot(const SlotData& data) : data_(&data), gameColor_(data.color) {}
  const std::string& name() const override { return data_->name; }
  Color4F color() const override { return gameColor_; }
  void setColor(Color4F c) override { gameColor_ = c; }
  const SlotData& data() const { return *data_; }

  // This frame's pose: the attachment name id (-1: none) and the colour shown.
  int attachmentName = -1;
  Color4F shown;

 private:
  const SlotData* data_;
  Color4F gameColor_;
};

// Times within this of a due time count as reached (frame times are sums of 1/60).
constexpr double kTrackEpsilon = 1e-6;

class SkeletonInstance {
 public:
  explicit SkeletonInstance(std::shared_ptr<const SkeletonData> data);
  const SkeletonData& data() const { return *data_; }

  // ---- tracks ----
  // Animation indices must be valid; the node checks names.
  TrackEntry* setAnimation(int track, int animation, bool loop);
  TrackEntry* addAnimation(int track, int animation, bool loop, float delay);
  TrackEntry* current(int track) const;
  void clearTracks();
  // Advances every track by dt seconds and starts the queued entries that are due.
  void advance(double dt);

  // ---- pose ----
  // The setup pose, then every track's current entry, then the world transforms.
  void pose();
  void setToSetupPose();
  void apply(const Animation& animation, float time);
  void updateWorldTransforms();

  bool setSkin(int skin);
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }
  const Attachment* attachmentOf(int slot) const;
  // Skeleton-space vertices (x, y pairs) of an attachment shown in a slot; `out` must hold
  // 2 * vertexCount floats.
  void computeVertices(const Attachment& attachment, int slot, float* out) const;

 private:
  void updateBone(size_t index);
  // A fresh entry, made from one a track let go of when there is one (a character's idle cycle
  // queues its animations again and again without allocating).
  std::unique_ptr<TrackEntry> makeEntry(const Animation& anim, int index, bool loop);
  void retire(std::unique_ptr<TrackEntry> e) { spare_.push_back(std::move(e)); }
  // When an entry queued after `last` with `delay` starts, on the clock of `last`.
  static double queuedStart(const TrackEntry& last, float delay);
  // The time inside the animation that an entry shows: looped entries wrap, others hold the end.
  static float animationTime(const TrackEntry& e);
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  int skin_ = 0;
  std::vector<std::vector<std::unique_ptr<TrackEntry>>> tracks_;
  // Room for the entries a character's idle cycles let go of (a cycle queues up to four).
  static constexpr size_t kSpareEntries = 8;
  std::vector<std::unique_ptr<TrackEntry>> spare_;
};

// Bounding box of the attachments shown in the setup pose (empty when none is).
Rect setupBounds(const SkeletonData& data);

}  // namespace eng::skel
