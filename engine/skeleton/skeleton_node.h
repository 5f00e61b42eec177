#pragma once
// A skeletal animation (JSON skeleton + text atlas) as a scene node. Tracks advance with the node's
// update, so a paused scene's skeletons pause with it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/render_queue.h"

namespace eng {

namespace skel {
struct SkeletonData;
class SkeletonInstance;
}  // namespace skel

// One animation placed on a track.
class TrackEntry {
 public:
  const std::string& animationName() const { return name_; }
  bool loop() const { return loop_; }
  // The animation's duration (the game times its idle loops from it).
  float animationEnd() const { return end_; }
  float delay() const { return delay_; }
  float trackTime() const { return static_cast<float>(time_); }

 private:
  friend class SkeletonNode;
  friend class skel::SkeletonInstance;
  std::string name_;
  bool loop_ = false;
  float end_ = 0, delay_ = 0;
  // Time on this entry's clock; negative while a queued entry on an empty track waits.
  double time_ = 0;
  // When this entry starts, on the clock of the entry before it.
  double start_ = 0;
  int animation_ = -1;
};

class SkeletonSlot {
 public:
  virtual ~SkeletonSlot() = default;
  virtual const std::string& name() const = 0;
  // The game's colour; it stays in force unless an animation keys this slot's colour.
  virtual Color4F color() const = 0;
  virtual void setColor(Color4F c) = 0;
  void setAlpha(float a) {
    Color4F c = color();
    c.a = a;
    setColor(c);
  }
};

class SkeletonNode : public Node {
 public:
  SkeletonNode();
  ~SkeletonNode() override;
  // Loads "name.json" and "name.atlas" style file pairs; failures are logged and give an empty node.
  static std::unique_ptr<SkeletonNode> create(const std::string& jsonFile, const std::string& atlasFile,
                                              float scale = 1.0f);
  // Parses the pair into the shared cache now without loading its page images (the first node
  // made from it loads them), so that a scene built later parses nothing. A page whose size the
  // atlas does not tell needs its image for the regions' texture coordinates: such a pair is
  // left to the first create.
  static void parseAhead(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
  // Whether the pair's parse is in the shared cache (a create would parse nothing).
  static bool parsed(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
  std::string className() const override { return "SkeletonNode"; }
  std::string imageFile() const override { return file_; }

  // Replaces what plays on the track and drops its queue. Unknown names log a warning, keep the
  // track as it was and return null. An entry returned here or by addAnimation is valid until its
  // track lets it go (a later setAnimation, the queue moving past it): entries are reused.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  // Appends after the track's last entry; delay <= 0 means when the previous animation ends.
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
  TrackEntry* current(int track) const;
  void clearTracks();
  bool hasAnimation(const std::string& name) const;
  float animationDuration(const std::string& name) const;

  SkeletonSlot* findSlot(const std::string& name);
  bool setSkin(const std::string& name);
  // Time scale of all tracks.
  void setTimeScale(float s) { timeScale_ = s; }

  void onEnter() override;
  void update(float dt) override;
  void draw(RenderQueue& queue, const Mat4& world) override;
  Rect boundingBox() const override;

 private:
  std::shared_ptr<const skel::SkeletonData> data_;
  std::unique_ptr<skel::SkeletonInstance> instance_;
  std::string file_;
  float timeScale_ = 1;
  // Scratch space of draw().
  std::vector<float> worldVertices_;
  std::vector<Vertex> vertices_;
};

}  // namespace eng
