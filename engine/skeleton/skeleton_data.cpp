/*
 * Name lookups and curve evaluation over a loaded skeleton description. Each slot turns attachment
 * names into small ids, and a skin is a table indexed by slot and then by such an id, so posing
 * works with ints instead of strings. A timeline is sampled by finding the last key at or before
 * the time and evaluating the segment that starts there.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>

namespace eng::skel {

int SlotData::attachmentId(const std::string& n) const {
  for (size_t i = 0; i < attachmentNames.size(); ++i)
    if (attachmentNames[i] == n) return static_cast<int>(i);
  return -1;
}

int SlotData::internAttachment(const std::string& n) {
  const int id = attachmentId(n);
  if (id >= 0) return id;
  // Ids are positions in this list, so names are only ever appended; reordering them would break
  // skins and timelines.
  attachmentNames.push_back(n);
  return static_cast<int>(attachmentNames.size()) - 1;
}

int Skin::find(int slot, int nameId) const {
  if (slot < 0 || nameId < 0 || size_t(slot) >= attachments.size()) return -1;
  const auto& names = attachments[slot];
  // A row reaches only as far as the highest id put into it, so an id beyond its end simply means
  // "not in this skin".
  return size_t(nameId) < names.size() ? names[nameId] : -1;
}

// Unlike find, this does not check for negative arguments; both must be 0 or more. Gaps are filled
// with -1.
void Skin::put(int slot, int nameId, int attachment) {
  if (attachments.size() <= size_t(slot)) attachments.resize(slot + 1);
  auto& names = attachments[slot];
  if (names.size() <= size_t(nameId)) names.resize(nameId + 1, -1);
  names[nameId] = attachment;
}

namespace {

double cubic(double p0, double p1, double p2, double p3, double s) {
  const double r = 1 - s;
  return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

double cubicSlope(double p0, double p1, double p2, double p3, double s) {
  const double r = 1 - s;
  return 3 * r * r * (p1 - p0) + 6 * r * s * (p2 - p1) + 3 * s * s * (p3 - p2);
}

// The curve parameter whose time is t: Newton steps kept inside a shrinking bracket.
double bezierParameter(double t0, double c1, double c2, double t1, double t) {
  double lo = 0, hi = 1;
  double s = (t - t0) / (t1 - t0);
  for (int i = 0; i < 40; ++i) {
    const double x = cubic(t0, c1, c2, t1, s) - t;
    if (std::abs(x) <= 1e-9 * (t1 - t0)) break;
    // Choosing the side by sign relies on time rising along the curve.
    if (x < 0)
      lo = s;
    else
      hi = s;
    const double slope = cubicSlope(t0, c1, c2, t1, s);
    double next = slope != 0 ? s - x / slope : -1;
    // A flat slope gives -1, which lies outside the bracket, so it ends up here and the bracket is
    // halved instead. The negated test also catches NaN.
    if (!(next > lo && next < hi)) next = (lo + hi) * 0.5;
    s = next;
  }
  return s;
}

}  // namespace

float segmentValue(const CurveSegment& c, float t0, float v0, float t1, float v1, float t) {
  if (t1 <= t0) return v1;
  switch (c.type) {
    case CurveSegment::Stepped: return t >= t1 ? v1 : v0;
    case CurveSegment::Linear: return v0 + (v1 - v0) * ((t - t0) / (t1 - t0));
    case CurveSegment::Bezier: break;
  }
  // Time and value share one parameter: it is solved from the times, then put into the value
  // cubic.
  const double s = bezierParameter(t0, c.cx1, c.cx2, t1, std::clamp(t, t0, t1));
  return static_cast<float>(cubic(v0, c.cy1, c.cy2, v1, s));
}

int keyAt(const std::vector<float>& times, float time) {
  // With keys at 0, 0.5 and 1, time 0.5 gives 1 and time -0.1 gives -1. Of keys at equal times the
  // last one wins.
  auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

bool CurveTimeline::sample(float time, float* out) const {
  const int k = keyAt(times, time);
  if (k < 0) return false;
  const size_t n = components();
  const float* key = &values[k * n];
  // The last key has no successor, so its values hold from there on.
  if (size_t(k) + 1 >= times.size()) {
    std::copy(key, key + n, out);
    return true;
  }
  const float* next = key + n;
  for (size_t c = 0; c < n; ++c)
    out[c] = segmentValue(segments[k * n + c], times[k], key[c], times[k + 1], next[c], time);
  return true;
}

namespace {
int lookup(const std::unordered_map<std::string, int>& index, const std::string& name) {
  auto it = index.find(name);
  return it == index.end() ? -1 : it->second;
}
}  // namespace

int SkeletonData::findBone(const std::string& name) const { return lookup(boneIndex, name); }
int SkeletonData::findSlot(const std::string& name) const { return lookup(slotIndex, name); }
int SkeletonData::findAnimation(const std::string& name) const { return lookup(animationIndex, name); }
int SkeletonData::findSkin(const std::string& name) const {
  for (size_t i = 0; i < skins.size(); ++i)
    if (skins[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace eng::skel
