#pragma once
// What a skeleton file describes, shared by every node made from it: bones, slots, skins with
// their attachments, animations, the atlas and the setup bounds.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/skeleton/atlas.h"

namespace eng::skel {

enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode { Normal, Additive, Multiply, Screen };

// The animatable local values of a bone, in this order.
enum BoneProperty : uint8_t { kRotation, kX, kY, kScaleX, kScaleY, kShearX, kShearY, kBonePropertyCount };

struct BoneData {
  std::string name;
  int parent = -1;
  float length = 0;
  float setup[kBonePropertyCount] = {0, 0, 0, 1, 1, 0, 0};
  TransformMode transform = TransformMode::Normal;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Color4F color;
  int attachment = -1;  // setup attachment, an index into attachmentNames (-1: none)
  BlendMode blend = BlendMode::Normal;
  // Attachment names this slot knows (from skins, the setup pose and timelines).
  std::vector<std::string> attachmentNames;
  int attachmentId(const std::string& name) const;
  int internAttachment(const std::string& name);
};

struct Attachment {
  enum class Kind { Region, Mesh };
  Kind kind = Kind::Region;
  std::string name;
  const AtlasRegion* region = nullptr;  // null: nothing drawn (logged at load)
  Color4F color;
  int vertexCount = 0;
  // Region: the four corners (bl, br, tr, tl) in bone space. Unweighted mesh: x, y per vertex in
  // bone space. Weighted mesh: x, y, weight per bone influence.
  std::vector<float> vertices;
  // Weighted mesh: per vertex the number of bones, then their indices.
  std::vector<int> weightBones;
  std::vector<float> uvs;  // page texture coordinates, u, v per vertex
  std::vector<uint16_t> triangles;
  bool weighted() const { return !weightBones.empty(); }
};

struct Skin {
  std::string name;
  // Per slot, per attachment name id: the attachment index (-1: not in this skin).
  std::vector<std::vector<int>> attachments;
  int find(int slot, int nameId) const;
  void put(int slot, int nameId, int attachment);
};

// One key-to-key segment of a curve timeline: linear, stepped or a cubic Bezier whose control
// points are stored in absolute time and value.
struct CurveSegment {
  enum Type : uint8_t { Linear, Stepped, Bezier };
  Type type = Linear;
  float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
};

// Value of a segment from (t0, v0) to (t1, v1) at time t (t0 <= t <= t1).
float segmentValue(const CurveSegment& c, float t0, float v0, float t1, float v1, float t);

// Keys of one or more numeric components (a bone's x and y, a slot's r, g, b, a).
struct CurveTimeline {
  enum class Target : uint8_t { Bone, SlotColor };
  Target target = Target::Bone;
  int index = 0;                    // bone or slot
  std::vector<uint8_t> properties;  // per component: BoneProperty or colour channel 0..3
  std::vector<float> times;
  std::vector<float> values;                // key-major: times.size() x components
  std::vector<CurveSegment> segments;       // the same layout; the segment from each key to the next
  size_t components() const { return properties.size(); }
  // False before the first key; otherwise writes one value per component.
  bool sample(float time, float* out) const;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<int> names;  // attachment name ids of the slot, -1 for none
};

struct DrawOrderTimeline {
  std::vector<float> times;
  std::vector<std::vector<int>> orders;  // slot indices in drawing order; empty: the setup order
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<CurveTimeline> curves;
  std::vector<AttachmentTimeline> attachments;
  DrawOrderTimeline drawOrder;
};

// Index of the last key at or before `time`, -1 before the first.
int keyAt(const std::vector<float>& times, float time);

struct SkeletonData {
  std::string file;
  std::shared_ptr<Atlas> atlas;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Attachment> attachments;
  std::vector<Skin> skins;  // skins[0] is "default" (possibly empty)
  std::vector<Animation> animations;
  // Box of the setup pose in skeleton space (the size written in the file when nothing is shown).
  Rect bounds;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  int findSkin(const std::string& name) const;
  int findAnimation(const std::string& name) const;

  std::unordered_map<std::string, int> boneIndex, slotIndex, animationIndex;
};

}  // namespace eng::skel
