/*
 * Turns skeleton JSON into a SkeletonData whose bones, slots, skins and animations refer to one
 * another by index instead of by name. loadSkeleton loads the atlas, reads the text and passes
 * both to parseSkeleton, which runs one Loader over the parsed document and then measures the
 * setup pose. The Loader fills the shared SkeletonData in a fixed order, since later sections look
 * up names that earlier ones registered. Lengths and positions are multiplied by the loader scale
 * on the way in, while angles, scale factors and bone weights stay as written. Bad entries are
 * mostly logged and then skipped or given a default; unreadable JSON or an exception gives a null
 * result.
 */
#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton_instance.h"

namespace eng::skel {

namespace {

using json = nlohmann::json;

// A missing key, a value of another type and a parent that is not an object all give the default,
// so callers need no checks of their own. A number written as a string, such as "5", also counts
// as missing.
float num(const json& o, const char* key, float def) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<float>() : def;
}

std::string str(const json& o, const char* key, const std::string& def = {}) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : def;
}

// The pointer leads into the parsed document and is good only as long as that document lives. A
// key whose value is JSON null still gives a non-null pointer, so callers must test the type
// themselves.
const json* member(const json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// Takes two hex digits per channel, with alpha staying 1 when there are six. "80ff0040" gives
// 128/255, 1, 0 and 64/255, about 0.50, 1, 0 and 0.25. `out` is written after the last digit has
// been accepted, so a bad string leaves the caller's colour as it was.
bool parseHexColor(const std::string& hex, Color4F& out) {
  if (hex.size() != 8 && hex.size() != 6) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned v = 0;
    for (size_t j = 0; j < 2; ++j) {
      const char ch = hex[i * 2 + j];
      unsigned d;
      if (ch >= '0' && ch <= '9')
        d = unsigned(ch - '0');
      else if (ch >= 'a' && ch <= 'f')
        d = unsigned(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F')
        d = unsigned(ch - 'A' + 10);
      else
        return false;
      v = v * 16 + d;
    }
    c[i] = float(v) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// fmod keeps the sign and leaves a value between -360 and 360, so a single correction is enough:
// 350 becomes -10 and -340 becomes 20. Exactly 180 and -180 stay as they are.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The longest key time anywhere in an animation, including the timelines this player skips. Walked
// with a list of its own, not the stack: a file may nest as deep as it likes.
float latestKeyTime(const json& animation) {
  // Starting from zero gives an animation without keys a duration of 0, and negative times cannot
  // lower it.
  float t = 0;
  std::vector<const json*> todo{&animation};
  while (!todo.empty()) {
    const json& j = *todo.back();
    todo.pop_back();
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "time" && it->is_number())
          t = std::max(t, it->get<float>());
        else if (it->is_structured())
          todo.push_back(&*it);
      }
    } else if (j.is_array()) {
      for (const json& e : j)
        if (e.is_structured()) todo.push_back(&e);
    }
  }
  return t;
}

// A whole number a file gives as a count, an index or an offset, when it is one that fits `limit`.
bool wholeWithin(double v, double limit, int& out) {
  // The comparison is negated so that NaN fails it too. The range has to be tested before the
  // cast, because converting a double that does not fit an int is undefined. The limit applies to
  // both signs: with a limit of 10, -10 passes and 3.5 does not, so callers that need an index
  // must reject negatives themselves.
  if (!(std::fabs(v) <= limit) || v != std::floor(v)) return false;
  out = int(v);
  return true;
}

// Linear search through one of the constant tables below. The table size is deduced from the
// array, so a new row needs no count to be updated. The result points into the table, and null
// means that the name is unknown.
template <class T, size_t N>
const T* byName(const T (&table)[N], const std::string& name) {
  for (const T& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

struct TransformName {
  const char* name;
  TransformMode mode;
};
constexpr TransformName kTransformModes[] = {
    {"normal", TransformMode::Normal},
    {"onlyTranslation", TransformMode::OnlyTranslation},
    {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
    {"noScale", TransformMode::NoScale},
    {"noScaleOrReflection", TransformMode::NoScaleOrReflection},
};

struct BlendName {
  const char* name;
  BlendMode mode;
};
constexpr BlendName kBlendModes[] = {
    {"normal", BlendMode::Normal},
    {"additive", BlendMode::Additive},
    {"multiply", BlendMode::Multiply},
    {"screen", BlendMode::Screen},
};

// Bone timelines by name: which local values they key, the field of each, its default value and
// whether the loader scale applies.
struct BoneTimelineKind {
  // Rows with a count of 1 leave the second property zero and the second field null, so loops must
  // stop at `count`.
  const char* name;
  uint8_t count;
  BoneProperty properties[2];
  const char* fields[2];
  float defaultValue;
  // True just for the rows that key kX or kY. finishSegments makes the same choice through
  // isTranslation for curve control values, so the two must agree.
  bool scaled;
};
constexpr BoneTimelineKind kBoneTimelines[] = {
    {"rotate", 1, {kRotation}, {"angle"}, 0, false},
    {"translate", 2, {kX, kY}, {"x", "y"}, 0, true},
    {"translatex", 1, {kX}, {"value"}, 0, true},
    {"translatey", 1, {kY}, {"value"}, 0, true},
    {"scale", 2, {kScaleX, kScaleY}, {"x", "y"}, 1, false},
    {"scalex", 1, {kScaleX}, {"value"}, 1, false},
    {"scaley", 1, {kScaleY}, {"value"}, 1, false},
    {"shear", 2, {kShearX, kShearY}, {"x", "y"}, 0, false},
    {"shearx", 1, {kShearX}, {"value"}, 0, false},
    {"sheary", 1, {kShearY}, {"value"}, 0, false},
};

// Slot colour timelines by name: the channels they key and the field holding the colour.
struct ColorTimelineKind {
  const char* name;
  // "rgb" has first 0 and count 3 and leaves alpha alone, while "alpha" has first 3 and count 1
  // and keys nothing else.
  uint8_t first, count;  // channels first .. first + count - 1 of r, g, b, a
  const char* field;
  bool alphaValue;       // the field is a number (alpha) instead of a hex colour
};
constexpr ColorTimelineKind kColorTimelines[] = {
    {"color", 0, 4, "color", false},  {"twoColor", 0, 4, "light", false}, {"rgba", 0, 4, "color", false},
    {"rgb", 0, 3, "color", false},    {"rgba2", 0, 4, "light", false},    {"rgb2", 0, 3, "light", false},
    {"alpha", 3, 1, "value", true},
};

// Attachment types a player of this game does not draw.
constexpr const char* kSkippedAttachmentTypes[] = {"linkedmesh", "boundingbox", "path", "point", "clipping"};

// Holds the state of one pass over one document. It keeps references to the skeleton and the file
// name, so both must outlive it; parseSkeleton uses it as a temporary within one statement.
class Loader {
 public:
  Loader(SkeletonData& d, const std::string& file, float scale) : d_(d), file_(file), scale_(scale) {}

  // The order matters. The header sets v4_, which the animation readers need; slots look up bones,
  // skins look up slots and mesh weights index bones, and timelines look up bones and slots.
  // Moving a section forward would turn its references into unknown names.
  void read(const json& root) {
    if (const json* s = member(root, "skeleton")) readHeader(*s);
    readBones(member(root, "bones"));
    readSlots(member(root, "slots"));
    readSkins(member(root, "skins"));
    readAnimations(member(root, "animations"));
  }

 private:
  const char* f() const { return file_.c_str(); }

  void readHeader(const json& s) {
    // rfind with position 0 can match at the first character alone, so this asks whether the
    // version text begins with 4: "4.1" does, "3.8" and a missing version do not.
    v4_ = str(s, "spine").rfind('4', 0) == 0;
    const float w = num(s, "width", 0), h = num(s, "height", 0);
    d_.bounds = Rect(num(s, "x", 0) * scale_, num(s, "y", 0) * scale_, w * scale_, h * scale_);
  }

  // An absent section is normal and passes silently as null; one of the wrong type is logged
  // first. The table method below does the same for objects.
  const json* list(const json* section, const char* name) {
    if (!section) return nullptr;
    if (!section->is_array()) {
      logError("skeleton %s: \"%s\" is not a list; ignored", f(), name);
      return nullptr;
    }
    return section;
  }

  const json* table(const json* section, const char* what) {
    if (!section) return nullptr;
    if (!section->is_object()) {
      logError("skeleton %s: %s is not an object; ignored", f(), what);
      return nullptr;
    }
    return section;
  }

  void readBones(const json* section) {
    if (const json* bones = list(section, "bones")) {
      for (const json& b : *bones) readBone(b);
    }
    // At least one bone exists from here on, which is what lets readSlot fall back to bone 0.
    if (d_.bones.empty()) {
      logError("skeleton %s: no bones; using a root bone", f());
      addBone(BoneData{"root"});
    }
  }

  void addBone(BoneData b) {
    // The index is taken before the push, when the size equals the position the bone is about to
    // get. The name must also be copied into the map before the bone is moved away.
    d_.boneIndex.emplace(b.name, int(d_.bones.size()));
    d_.bones.push_back(std::move(b));
  }

  void readBone(const json& b) {
    BoneData bone;
    bone.name = str(b, "name");
    if (bone.name.empty()) {
      logError("skeleton %s: a bone without a name; skipped", f());
      return;
    }
    // Names must be unique because parents, slots and timelines find bones by name. A repeated
    // bone is dropped whole, so the first definition keeps its index.
    if (d_.findBone(bone.name) >= 0) {
      logError("skeleton %s: bone \"%s\" defined twice; the second is skipped", f(), bone.name.c_str());
      return;
    }
    const std::string parent = str(b, "parent");
    if (!parent.empty()) {
      // The search covers just the bones read so far, so a parent has to stand before its children
      // in the file, and a parent's index is always lower than its child's. With an unknown parent
      // the bone is still added, with the negative index findBone returned.
      bone.parent = d_.findBone(parent);
      if (bone.parent < 0)
        logError("skeleton %s: unknown parent bone \"%s\" of bone \"%s\"", f(), parent.c_str(), bone.name.c_str());
    }
    bone.length = num(b, "length", 0) * scale_;
    bone.setup[kRotation] = num(b, "rotation", 0);
    bone.setup[kX] = num(b, "x", 0) * scale_;
    bone.setup[kY] = num(b, "y", 0) * scale_;
    bone.setup[kScaleX] = num(b, "scaleX", 1);
    bone.setup[kScaleY] = num(b, "scaleY", 1);
    bone.setup[kShearX] = num(b, "shearX", 0);
    bone.setup[kShearY] = num(b, "shearY", 0);
    // The mode may stand under either key, and "transform" wins if both are present. An unknown
    // mode leaves the default of BoneData in place.
    const std::string mode = str(b, "transform", str(b, "inherit", "normal"));
    if (const TransformName* t = byName(kTransformModes, mode))
      bone.transform = t->mode;
    else
      logWarning("skeleton %s: unknown transform \"%s\" of bone \"%s\"; using normal", f(), mode.c_str(),
                 bone.name.c_str());
    addBone(std::move(bone));
  }

  void readSlots(const json* section) {
    const json* slots = list(section, "slots");
    if (!slots) return;
    for (const json& s : *slots) readSlot(s);
  }

  void readSlot(const json& s) {
    SlotData slot;
    slot.name = str(s, "name");
    if (slot.name.empty()) {
      logError("skeleton %s: a slot without a name; skipped", f());
      return;
    }
    if (d_.findSlot(slot.name) >= 0) {
      logError("skeleton %s: slot \"%s\" defined twice; the second is skipped", f(), slot.name.c_str());
      return;
    }
    const std::string bone = str(s, "bone");
    slot.bone = d_.findBone(bone);
    if (slot.bone < 0) {
      logError("skeleton %s: unknown bone \"%s\" of slot \"%s\"; the slot follows the root", f(), bone.c_str(),
               slot.name.c_str());
      // Bone 0 is the first bone read, or the substitute root that readBones adds when there are
      // none.
      slot.bone = 0;
    }
    const std::string color = str(s, "color");
    if (!color.empty() && !parseHexColor(color, slot.color))
      logWarning("skeleton %s: bad colour \"%s\" of slot \"%s\"", f(), color.c_str(), slot.name.c_str());
    const std::string attachment = str(s, "attachment");
    // internAttachment gives a number for a name within this slot. Skins and attachment timelines
    // go through the same call on the same slot, so equal names meet at equal numbers.
    if (!attachment.empty()) slot.attachment = slot.internAttachment(attachment);
    const std::string blend = str(s, "blend", "normal");
    if (const BlendName* b = byName(kBlendModes, blend))
      slot.blend = b->mode;
    else
      logWarning("skeleton %s: unknown blend \"%s\" of slot \"%s\"; using normal", f(), blend.c_str(),
                 slot.name.c_str());
    // As with bones, the index is recorded while the size still equals the slot's future position.
    // That position is also the slot's place in the setup draw order used by drawOrderOf.
    d_.slotIndex.emplace(slot.name, int(d_.slots.size()));
    d_.slots.push_back(std::move(slot));
  }

  // ---- skins ----

  void readSkins(const json* section) {
    // The default skin is created before the section is looked at, so it exists at index 0 even in
    // a file without skins. A skin of that name in the file is then merged into it by readSkin.
    d_.skins.push_back(Skin{"default", {}});
    if (!section) return;
    // Two layouts are accepted: a list of objects with "name" and "attachments", or an object that
    // maps each skin name directly to its slots.
    if (section->is_array()) {
      for (const json& s : *section) {
        const std::string name = str(s, "name");
        if (name.empty()) {
          logError("skeleton %s: a skin without a name; skipped", f());
          continue;
        }
        if (const json* att = table(member(s, "attachments"), "the attachments of a skin")) readSkin(name, *att);
      }
    } else if (section->is_object()) {
      for (auto it = section->begin(); it != section->end(); ++it)
        if (it->is_object()) readSkin(it.key(), *it);
    } else {
      logError("skeleton %s: \"skins\" is neither a list nor an object; ignored", f());
    }
  }

  // Expects { slot name: { attachment key: attachment } }. A name seen before adds to the existing
  // skin instead of creating a second one.
  void readSkin(const std::string& name, const json& slots) {
    int skin = d_.findSkin(name);
    if (skin < 0) {
      skin = int(d_.skins.size());
      d_.skins.push_back(Skin{name, {}});
    }
    for (auto s = slots.begin(); s != slots.end(); ++s) {
      const int slot = d_.findSlot(s.key());
      if (slot < 0) {
        logError("skeleton %s: unknown slot \"%s\" in skin \"%s\"", f(), s.key().c_str(), name.c_str());
        continue;
      }
      if (!s->is_object()) continue;
      for (auto a = s->begin(); a != s->end(); ++a) {
        const int attachment = readAttachment(slot, a.key(), *a);
        // The skin is filed under the key of the entry, not under the attachment's own "name",
        // because slots and timelines refer to the key. A negative result means the attachment was
        // skipped or broken, and the skin gets no entry for it.
        if (attachment >= 0) d_.skins[skin].put(slot, d_.slots[slot].internAttachment(a.key()), attachment);
      }
    }
  }

  // Null does not reject the attachment: region and mesh are still built, with their texture
  // coordinates left at zero.
  const AtlasRegion* findRegion(const std::string& path, const std::string& key, int slot) {
    // A missing atlas is logged once by the atlas itself.
    if (!d_.atlas || d_.atlas->empty()) return nullptr;
    const AtlasRegion* r = d_.atlas->findRegion(path);
    if (!r)
      logError("skeleton %s: region \"%s\" of attachment \"%s\" (slot \"%s\") is not in the atlas %s", f(),
               path.c_str(), key.c_str(), d_.slots[slot].name.c_str(), d_.atlas->fileName().c_str());
    return r;
  }

  // Appends to the attachment list shared by the skins and returns the new index, or -1 when
  // nothing was added. The append comes last, so a failed build leaves no half-filled entry
  // behind.
  int readAttachment(int slot, const std::string& key, const json& a) {
    const std::string type = str(a, "type", "region");
    for (const char* skipped : kSkippedAttachmentTypes)
      if (type == skipped) return -1;
    Attachment att;
    // Each name falls back to the one before it: key, then "name", then "path". An entry with key
    // "sword" and name "swords/iron" but no path looks for the region "swords/iron".
    att.name = str(a, "name", key);
    const std::string path = str(a, "path", att.name);
    const std::string color = str(a, "color");
    if (!color.empty() && !parseHexColor(color, att.color))
      logWarning("skeleton %s: bad colour \"%s\" of attachment \"%s\"", f(), color.c_str(), key.c_str());
    bool ok;
    if (type == "region") {
      att.region = findRegion(path, key, slot);
      ok = buildRegion(a, att);
    } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
      att.kind = Attachment::Kind::Mesh;
      att.region = findRegion(path, key, slot);
      ok = buildMesh(a, att, key);
    } else {
      logWarning("skeleton %s: attachment \"%s\" has the unknown type \"%s\"; skipped", f(), key.c_str(),
                 type.c_str());
      return -1;
    }
    if (!ok) return -1;
    d_.attachments.push_back(std::move(att));
    return int(d_.attachments.size()) - 1;
  }

  bool buildRegion(const json& a, Attachment& att) {
    const AtlasRegion* r = att.region;
    // Without a size in the file the original image size is used, or zero if there is no region.
    // The loader scale applies in either case.
    const float width = num(a, "width", r ? float(r->origWidth) : 0) * scale_;
    const float height = num(a, "height", r ? float(r->origHeight) : 0) * scale_;
    const float sx = num(a, "scaleX", 1), sy = num(a, "scaleY", 1);
    // The packed image covers part of the original rectangle when its borders were stripped.
    float left = -width / 2 * sx, bottom = -height / 2 * sy, right = -left, top = -bottom;
    if (r && r->origWidth > 0 && r->origHeight > 0) {
      // Units per original pixel, with the attachment's scale included. For a width of 100 over
      // 100 original pixels, an offset of 10 and a packed width of 60, left moves from -50 to -40
      // and right becomes -40 + 60 = 20.
      const float kx = width / float(r->origWidth) * sx, ky = height / float(r->origHeight) * sy;
      left += float(r->offsetX) * kx;
      bottom += float(r->offsetY) * ky;
      right = left + float(r->width) * kx;
      top = bottom + float(r->height) * ky;
    }
    const float rad = degToRad(num(a, "rotation", 0));
    const float c = std::cos(rad), s = std::sin(rad);
    const float x = num(a, "x", 0) * scale_, y = num(a, "y", 0) * scale_;
    const float corners[4][2] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    // Same corner order as `corners`: y grows upwards in the skeleton but v grows downwards in the
    // image, so the bottom corners get v = 1. Changing one array without the other would flip or
    // twist the picture.
    constexpr float kCornerUV[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    att.vertexCount = 4;
    att.vertices.resize(8);
    att.uvs.assign(8, 0.0f);
    for (int i = 0; i < 4; ++i) {
      // The corner is turned about the attachment's origin first and moved by x and y afterwards,
      // so the rotation does not swing the offset around.
      att.vertices[i * 2] = x + corners[i][0] * c - corners[i][1] * s;
      att.vertices[i * 2 + 1] = y + corners[i][0] * s + corners[i][1] * c;
      if (r) r->uvAt(kCornerUV[i][0], kCornerUV[i][1], att.uvs[i * 2], att.uvs[i * 2 + 1]);
    }
    // Two triangles that share the diagonal from bottom left to top right.
    att.triangles = {0, 1, 2, 0, 2, 3};
    return true;
  }

  // On failure `out` may hold the values read before the bad one, so it is of use only when the
  // result is true.
  static bool numbers(const json* j, std::vector<float>& out) {
    if (!j || !j->is_array()) return false;
    out.clear();
    out.reserve(j->size());
    for (const json& v : *j) {
      if (!v.is_number()) return false;
      out.push_back(v.get<float>());
    }
    return true;
  }

  // The three lists are read and checked before the mesh is filled. The limit of 65535 vertices
  // keeps vertex indices within the uint16_t used for triangles.
  bool buildMesh(const json& a, Attachment& att, const std::string& key) {
    std::vector<float> uvs, vertices, triangles;
    if (!numbers(member(a, "uvs"), uvs) || !numbers(member(a, "vertices"), vertices) ||
        !numbers(member(a, "triangles"), triangles) || uvs.size() % 2 != 0 || uvs.size() / 2 > 65535) {
      logError("skeleton %s: mesh \"%s\" has missing or broken uvs, vertices or triangles; skipped", f(), key.c_str());
      return false;
    }
    att.vertexCount = int(uvs.size() / 2);
    // The layout is not named in the file but follows from the lengths. Four vertices have 8 uvs;
    // 8 vertex numbers are then plain x, y pairs, and another length is read as weighted.
    const bool weightsOk = vertices.size() == uvs.size() ? readPlainVertices(vertices, att)
                                                         : readWeightedVertices(vertices, att, key);
    if (!weightsOk) return false;
    for (float t : triangles) {
      if (!(t >= 0 && t < float(att.vertexCount))) {
        logError("skeleton %s: mesh \"%s\" names vertex %g of %d; skipped", f(), key.c_str(), t, att.vertexCount);
        return false;
      }
      att.triangles.push_back(uint16_t(t));
    }
    // Drops an incomplete triangle at the end: 8 indices become 6.
    att.triangles.resize(att.triangles.size() / 3 * 3);
    att.uvs.assign(uvs.size(), 0.0f);
    if (const AtlasRegion* r = att.region) {
      // Mesh texture coordinates span the original image; the packed part may be smaller.
      const float ow = float(std::max(r->origWidth, 1)), oh = float(std::max(r->origHeight, 1));
      const float pw = float(std::max(r->width, 1)), ph = float(std::max(r->height, 1));
      // offsetY counts from the bottom of the original image while v counts from the top, so the
      // stripped rows above have to be worked out. With an original height of 100, a packed height
      // of 50 and an offset of 20, `top` is 30.
      const float top = oh - ph - float(r->offsetY);
      for (size_t i = 0; i < uvs.size(); i += 2) {
        // Goes from a share of the original image to pixels and then to a share of the packed
        // part. With an original width of 100, an offset of 10 and a packed width of 60, u = 0.4
        // gives (40 - 10) / 60 = 0.5.
        const float s = (uvs[i] * ow - float(r->offsetX)) / pw;
        const float t = (uvs[i + 1] * oh - top) / ph;
        r->uvAt(s, t, att.uvs[i], att.uvs[i + 1]);
      }
    }
    return true;
  }

  bool readPlainVertices(const std::vector<float>& v, Attachment& att) {
    att.vertices.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) att.vertices[i] = v[i] * scale_;
    return true;
  }

  // Each vertex is written as a bone count followed by bone, x, y and weight for each bone. The
  // numbers 2, 0, 10, 0, 0.75, 3, -5, 2, 0.25 put 2, 0, 3 into weightBones and, at scale 1, the
  // triples 10, 0, 0.75 and -5, 2, 0.25 into vertices. A reader of the mesh has to walk both lists
  // together.
  bool readWeightedVertices(const std::vector<float>& v, Attachment& att, const std::string& key) {
    size_t i = 0;
    for (int vertex = 0; vertex < att.vertexCount; ++vertex) {
      if (i >= v.size()) break;
      int count = 0;
      // `i` has already passed the count here, so the last test asks whether four numbers per bone
      // remain. Without it the inner loop could read past the end. Each break leads to the common
      // error message at the bottom.
      if (!wholeWithin(v[i++], double(v.size()), count) || count < 0 || i + size_t(count) * 4 > v.size()) break;
      att.weightBones.push_back(count);
      for (int b = 0; b < count; ++b, i += 4) {
        int bone = -1;
        // wholeWithin also accepts negatives and the bone count itself, neither of which is an
        // index, so both are refused here.
        if (!wholeWithin(v[i], double(d_.bones.size()), bone) || bone < 0 || size_t(bone) >= d_.bones.size()) {
          logError("skeleton %s: mesh \"%s\" is weighted to unknown bone %g; skipped", f(), key.c_str(), double(v[i]));
          return false;
        }
        att.weightBones.push_back(bone);
        att.vertices.push_back(v[i + 1] * scale_);
        att.vertices.push_back(v[i + 2] * scale_);
        att.vertices.push_back(v[i + 3]);
      }
      if (vertex + 1 == att.vertexCount) {
        // The last vertex must use up the list exactly; numbers left over mean that the counts
        // were misread.
        if (i == v.size()) return true;
        break;
      }
    }
    logError("skeleton %s: mesh \"%s\" has broken weighted vertices; skipped", f(), key.c_str());
    return false;
  }

  // ---- animations ----

  void readAnimations(const json* section) {
    const json* anims = table(section, "\"animations\"");
    if (!anims) return;
    // The JSON library's default object type keeps its keys sorted, so animation indices follow
    // the order of names, not the order in the file.
    for (auto it = anims->begin(); it != anims->end(); ++it) {
      Animation anim;
      anim.name = it.key();
      anim.duration = latestKeyTime(*it);
      // The timeline readers add to the animation through this pointer and take its name from it
      // for messages. It is cleared before the local animation is moved into the list.
      anim_ = &anim;
      if (const json* bones = table(member(*it, "bones"), "the bone timelines of an animation")) readBoneTimelines(*bones);
      if (const json* slots = table(member(*it, "slots"), "the slot timelines of an animation")) readSlotTimelines(*slots);
      const json* order = member(*it, "drawOrder");
      if (!order) order = member(*it, "draworder");
      if (order) readDrawOrder(*order);
      anim_ = nullptr;
      d_.animationIndex.emplace(anim.name, int(d_.animations.size()));
      d_.animations.push_back(std::move(anim));
    }
  }

  const char* animName() const { return anim_->name.c_str(); }

  // Walks { target name: { timeline name: keys } }; `read` returns false for timelines it does not play.
  template <class Read>
  void readTimelines(const json& section, const char* what, int (SkeletonData::*find)(const std::string&) const,
                     Read read) {
    for (auto target = section.begin(); target != section.end(); ++target) {
      const int index = (d_.*find)(target.key());
      if (index < 0) {
        logWarning("skeleton %s: animation \"%s\" keys the unknown %s \"%s\"", f(), animName(), what,
                   target.key().c_str());
        continue;
      }
      if (!target->is_object()) continue;
      for (auto t = target->begin(); t != target->end(); ++t) {
        if (!read(index, t.key(), *t))
          logWarning("skeleton %s: animation \"%s\": %s timeline \"%s\" is not played", f(), animName(), what,
                     t.key().c_str());
      }
    }
  }

  void readBoneTimelines(const json& bones) {
    readTimelines(bones, "bone", &SkeletonData::findBone, [&](int bone, const std::string& name, const json& keys) {
      const BoneTimelineKind* kind = byName(kBoneTimelines, name);
      if (kind) readBoneTimeline(bone, *kind, keys);
      return kind != nullptr;
    });
  }

  void readBoneTimeline(int bone, const BoneTimelineKind& kind, const json& keys) {
    CurveTimeline tl;
    tl.target = CurveTimeline::Target::Bone;
    tl.index = bone;
    tl.properties.assign(kind.properties, kind.properties + kind.count);
    // The rotation row has one component, so in this timeline values[k] is simply the angle of key
    // k. The unwrapping below depends on that.
    const bool rotate = kind.properties[0] == kRotation;
    readKeys(keys, tl, [&](const json& key, float* out) {
      for (int c = 0; c < kind.count; ++c) {
        const char* field = kind.fields[c];
        // The angle may stand under "value" or under the table's "angle"; "value" wins.
        float v = rotate ? num(key, "value", num(key, field, kind.defaultValue)) : num(key, field, kind.defaultValue);
        out[c] = kind.scaled ? v * scale_ : v;
      }
      return true;
    });
    // Older layouts turn the short way between two angles.
    if (rotate && !v4_) {
      for (size_t k = 1; k < tl.values.size(); ++k)
        tl.values[k] = tl.values[k - 1] + wrapDegrees(tl.values[k] - tl.values[k - 1]);
    }
    finishSegments(keys, tl);
    if (!tl.times.empty()) anim_->curves.push_back(std::move(tl));
  }

  void readSlotTimelines(const json& slots) {
    readTimelines(slots, "slot", &SkeletonData::findSlot, [&](int slot, const std::string& name, const json& keys) {
      if (name == "attachment") {
        readAttachmentTimeline(slot, keys);
        return true;
      }
      const ColorTimelineKind* kind = byName(kColorTimelines, name);
      if (kind) readColorTimeline(slot, *kind, keys);
      return kind != nullptr;
    });
  }

  void readColorTimeline(int slot, const ColorTimelineKind& kind, const json& keys) {
    CurveTimeline tl;
    tl.target = CurveTimeline::Target::SlotColor;
    tl.index = slot;
    // Here the properties are channel numbers from 0 to 3 and not bone properties; the timeline's
    // target tells the two apart.
    for (int c = 0; c < kind.count; ++c) tl.properties.push_back(uint8_t(kind.first + c));
    readKeys(keys, tl, [&](const json& key, float* out) {
      if (kind.alphaValue) {
        out[0] = num(key, kind.field, 1);
        return true;
      }
      Color4F color;
      const std::string hex = str(key, kind.field, "ffffffff");
      // Returning false makes readKeys repeat the previous key's colour. A missing field is not an
      // error but reads as opaque white.
      if (!parseHexColor(hex, color)) return false;
      const float channels[4] = {color.r, color.g, color.b, color.a};
      for (int c = 0; c < kind.count; ++c) out[c] = channels[kind.first + c];
      return true;
    });
    finishSegments(keys, tl);
    if (!tl.times.empty()) anim_->curves.push_back(std::move(tl));
  }

  // Reads time and values of every key; keys out of time order are moved up to the key before.
  template <class ReadValues>
  void readKeys(const json& keys, CurveTimeline& tl, ReadValues readValues) {
    if (!keys.is_array()) return;
    const size_t n = tl.components();
    // Room for the widest timeline, a colour with four channels.
    float values[4];
    for (const json& key : keys) {
      if (!readValues(key, values)) {
        logWarning("skeleton %s: animation \"%s\" has a key with a bad value; using the previous", f(), animName());
        // With no key before it, the first key falls back to ones, which is opaque white for the
        // colour timelines.
        if (tl.times.empty()) std::fill(values, values + n, 1.0f);
        else std::copy(tl.values.end() - long(n), tl.values.end(), values);
      }
      float time = num(key, "time", 0);
      if (!tl.times.empty() && time < tl.times.back()) time = tl.times.back();
      tl.times.push_back(time);
      tl.values.insert(tl.values.end(), values, values + n);
    }
  }

  // Curve of each key towards the next, in absolute time and value.
  void finishSegments(const json& keys, CurveTimeline& tl) {
    const size_t n = tl.components();
    // Key k's component c lies at k * n + c, as in `values`. The last key has no successor, so its
    // segments keep their defaults, as do those of keys without a usable curve.
    tl.segments.assign(tl.times.size() * n, CurveSegment{});
    // Written as k + 1 < size because the size is unsigned: with no keys, size - 1 would wrap
    // around. It also keeps keys[k] from being reached when `keys` is not a list.
    for (size_t k = 0; k + 1 < tl.times.size(); ++k) {
      const json& key = keys[k];
      const json* curve = member(key, "curve");
      if (!curve) continue;
      const float t0 = tl.times[k], t1 = tl.times[k + 1];
      for (size_t c = 0; c < n; ++c) {
        CurveSegment& seg = tl.segments[k * n + c];
        const float v0 = tl.values[k * n + c], v1 = tl.values[(k + 1) * n + c];
        if (curve->is_string()) {
          if (curve->get<std::string>() == "stepped") seg.type = CurveSegment::Stepped;
          continue;
        }
        float cv[4];
        bool absolute = false;
        if (curve->is_number()) {
          // In this form the four numbers are spread over the key itself, as "curve", "c2", "c3"
          // and "c4"; the last three default to 0, 1 and 1.
          cv[0] = curve->get<float>();
          cv[1] = num(key, "c2", 0);
          cv[2] = num(key, "c3", 1);
          cv[3] = num(key, "c4", 1);
        } else if (curve->is_array()) {
          // 4.x: four absolute values per component; older: four normalised values for all.
          absolute = v4_;
          // With two components, x reads entries 0 to 3 and y reads entries 4 to 7. A list too
          // short for a component leaves that component at its default curve.
          const size_t base = absolute ? c * 4 : 0;
          if (curve->size() < base + 4) continue;
          bool ok = true;
          for (size_t i = 0; i < 4; ++i) {
            const json& e = (*curve)[base + i];
            ok = ok && e.is_number();
            cv[i] = ok ? e.get<float>() : 0;
          }
          if (!ok) continue;
        } else {
          continue;
        }
        seg.type = CurveSegment::Bezier;
        if (absolute) {
          seg.cx1 = cv[0], seg.cy1 = cv[1], seg.cx2 = cv[2], seg.cy2 = cv[3];
          // Control values in this form come straight from the file, while the keys were already
          // scaled, so translations have to be scaled here as well. The target is tested first
          // because a colour channel number could equal a translation property. The times are not
          // scaled.
          if (tl.target == CurveTimeline::Target::Bone && isTranslation(tl.properties[c])) {
            seg.cy1 *= scale_;
            seg.cy2 *= scale_;
          }
        } else {
          // Shares of the interval become absolute: between times 1 and 3, 0.25 gives 1.5, and
          // between values 10 and 30, 0.5 gives 20. No scale is needed, as v0 and v1 already carry
          // it.
          seg.cx1 = t0 + cv[0] * (t1 - t0);
          seg.cy1 = v0 + cv[1] * (v1 - v0);
          seg.cx2 = t0 + cv[2] * (t1 - t0);
          seg.cy2 = v0 + cv[3] * (v1 - v0);
        }
        // A control point outside the key interval would make the curve go back in time.
        seg.cx1 = std::clamp(seg.cx1, t0, t1);
        seg.cx2 = std::clamp(seg.cx2, t0, t1);
      }
    }
  }

  static bool isTranslation(uint8_t property) { return property == kX || property == kY; }

  void readAttachmentTimeline(int slot, const json& keys) {
    if (!keys.is_array()) return;
    AttachmentTimeline tl;
    tl.slot = slot;
    for (const json& key : keys) {
      float time = num(key, "time", 0);
      if (!tl.times.empty() && time < tl.times.back()) time = tl.times.back();
      const std::string name = str(key, "name");
      tl.times.push_back(time);
      // A null, missing or empty name is stored as -1. Other names are interned even if no skin
      // has used them in this slot.
      tl.names.push_back(name.empty() ? -1 : d_.slots[slot].internAttachment(name));
    }
    if (!tl.times.empty()) anim_->attachments.push_back(std::move(tl));
  }

  void readDrawOrder(const json& keys) {
    if (!keys.is_array()) return;
    DrawOrderTimeline& tl = anim_->drawOrder;
    for (const json& key : keys) {
      float time = num(key, "time", 0);
      if (!tl.times.empty() && time < tl.times.back()) time = tl.times.back();
      tl.times.push_back(time);
      // Times and orders run in parallel, one entry per key. An empty order stands for the setup
      // order, so a key without offsets still needs its entry.
      tl.orders.push_back(drawOrderOf(member(key, "offsets")));
    }
  }

  // Listed slots move by their offsets; the others keep their setup order in the places left.
  std::vector<int> drawOrderOf(const json* offsets) {
    if (!offsets || !offsets->is_array() || offsets->empty()) return {};
    const int n = int(d_.slots.size());
    std::vector<std::pair<int, int>> moves;
    for (const json& o : *offsets) {
      const std::string name = str(o, "slot");
      const int slot = d_.findSlot(name);
      if (slot < 0) {
        logWarning("skeleton %s: animation \"%s\" reorders the unknown slot \"%s\"", f(), animName(), name.c_str());
        continue;
      }
      int offset = 0;
      if (!wholeWithin(num(o, "offset", 0), double(n), offset)) {
        logWarning("skeleton %s: animation \"%s\" moves slot \"%s\" by no usable offset; using the setup order", f(),
                   animName(), name.c_str());
        return {};
      }
      moves.emplace_back(slot, offset);
    }
    // `original` only moves forward through the slots, so the moves have to come in ascending slot
    // order whatever the file's order is.
    std::sort(moves.begin(), moves.end());
    std::vector<int> order(n, -1), unchanged;
    int original = 0;
    for (auto [slot, offset] : moves) {
      while (original < slot) unchanged.push_back(original++);
      const int place = original + offset;
      // A place outside the list or already taken by another move cannot be honoured, and the
      // setup order is used for the entire key.
      if (place < 0 || place >= n || order[place] != -1) {
        logWarning("skeleton %s: animation \"%s\" has a draw order key that does not fit; using the setup order",
                   f(), animName());
        return {};
      }
      order[place] = original++;
    }
    while (original < n) unchanged.push_back(original++);
    // Free places are filled from the back because the slots left over are taken from the end of
    // `unchanged`, which keeps their setup order.
    for (int i = n - 1; i >= 0; --i)
      if (order[i] == -1) order[i] = unchanged.back(), unchanged.pop_back();
    return order;
  }

  SkeletonData& d_;
  const std::string& file_;
  float scale_;
  // Decides how angles between keys and lists of curve numbers are understood. It stays false when
  // the file has no header or no version.
  bool v4_ = false;
  // Set only while readAnimations works on one animation; animName and the timeline readers must
  // not be called outside that time.
  Animation* anim_ = nullptr;
};

}  // namespace

std::shared_ptr<SkeletonData> parseSkeleton(const std::string& jsonText, const std::string& fileName,
                                            std::shared_ptr<Atlas> atlas, float scale) {
  // The last argument turns parse exceptions off, so broken text comes back as a discarded value
  // and is handled by the test below.
  const json root = json::parse(jsonText, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    logError("skeleton %s: not a readable JSON skeleton", fileName.c_str());
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->file = fileName;
  // Must be set before the Loader runs, since findRegion reads it from there. Attachments keep
  // plain pointers to regions obtained from this atlas, and the skeleton shares its ownership.
  data->atlas = std::move(atlas);
  try {
    Loader(*data, fileName, scale).read(root);
  } catch (const std::exception& e) {
    logError("skeleton %s: broken skeleton (%s)", fileName.c_str(), e.what());
    return nullptr;
  }
  // What the setup pose shows decides; the size written in the file serves when nothing is shown.
  const Rect shown = setupBounds(*data);
  if (shown.size.width > 0 && shown.size.height > 0) data->bounds = shown;
  return data;
}

std::shared_ptr<SkeletonData> loadSkeleton(const std::string& jsonFile, const std::string& atlasFile, float scale,
                                           const TextureLoader& loader) {
  auto atlas = std::make_shared<Atlas>();
  // The result is not looked at: if no regions are found, the skeleton is still built, without
  // texture coordinates.
  atlas->load(atlasFile, loader);
  const auto text = Files::readText(jsonFile);
  if (!text) {
    Files::reportAsset(jsonFile, false);
    logError("skeleton %s: cannot read the file", jsonFile.c_str());
    return nullptr;
  }
  auto data = parseSkeleton(*text, jsonFile, std::move(atlas), scale);
  // The outcome is reported once on either path: here for text that was read, and above for a file
  // that could not be.
  Files::reportAsset(jsonFile, data != nullptr);
  return data;
}

}  // namespace eng::skel
