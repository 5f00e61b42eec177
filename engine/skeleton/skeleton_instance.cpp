/*
 * Plays animations on one skeleton and turns the result into vertex positions. Each track is a
 * queue whose front entry plays: advance moves its clock and promotes queued entries, then pose
 * rebuilds everything from the setup values, applies the started front entries in track order and
 * computes the bone matrices. Tracks are not blended; a later one replaces what an earlier one set
 * for the same property. attachmentOf and computeVertices read the stored pose, so it must be up
 * to date when they are called.
 */
#include "engine/skeleton/skeleton_instance.h"

#include <algorithm>
#include <cmath>

namespace eng::skel {

SkeletonInstance::SkeletonInstance(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.reserve(data_->slots.size());
  // Each Slot points at its SlotData, which data_ keeps alive.
  for (const SlotData& s : data_->slots) slots_.emplace_back(s);
  spare_.reserve(kSpareEntries);
  setToSetupPose();
}

// ---- tracks ----

std::unique_ptr<TrackEntry> SkeletonInstance::makeEntry(const Animation& anim, int index, bool loop) {
  std::unique_ptr<TrackEntry> e;
  if (spare_.empty()) {
    e = std::make_unique<TrackEntry>();
  } else {
    e = std::move(spare_.back());
    spare_.pop_back();
  }
  e->name_.assign(anim.name);  // in place: the entry keeps its name's buffer
  // A reused entry still carries its previous run, so these fields are written every time. Reuse
  // also means that a TrackEntry pointer is good only until its entry is retired.
  e->loop_ = loop;
  e->end_ = anim.duration;
  e->delay_ = 0;
  e->time_ = 0;
  e->start_ = 0;
  e->animation_ = index;
  return e;
}

double SkeletonInstance::queuedStart(const TrackEntry& last, float delay) {
  // A positive delay is a time on the clock of `last`, not a wait after its end.
  if (delay > 0) return delay;
  const double end = last.animationEnd();
  const double t = std::max(last.time_, 0.0);
  if (end <= 0) return t;
  // The next end of a loop: with end = 2 and t = 3 this is 2 * (1 + 1) = 4. The epsilon makes a
  // time just short of 4 count as 4, giving 6.
  if (last.loop()) return end * (1 + std::floor((t + kTrackEpsilon) / end));
  // If `last` has already run past its end, the new entry is due at once.
  return std::max(end, t);
}

TrackEntry* SkeletonInstance::setAnimation(int track, int animation, bool loop) {
  // `track` must not be negative: the cast would make it a huge size and skip the resize.
  if (tracks_.size() <= size_t(track)) tracks_.resize(track + 1);
  auto& q = tracks_[track];
  for (auto& e : q) retire(std::move(e));
  q.clear();
  q.push_back(makeEntry(data_->animations[animation], animation, loop));
  return q.back().get();
}

TrackEntry* SkeletonInstance::addAnimation(int track, int animation, bool loop, float delay) {
  if (tracks_.size() <= size_t(track)) tracks_.resize(track + 1);
  auto& q = tracks_[track];
  auto e = makeEntry(data_->animations[animation], animation, loop);
  if (q.empty()) {
    // With no entry ahead there is no clock to wait on, so the entry's own time starts below zero:
    // a delay of 0.5 gives -0.5, and pose skips it until it gets to zero.
    e->time_ = -std::max(delay, 0.0f);
  } else {
    e->start_ = queuedStart(*q.back(), delay);
  }
  // Has to come before the push, which would make the queue non-empty.
  e->delay_ = static_cast<float>(q.empty() ? std::max(delay, 0.0f) : e->start_);
  q.push_back(std::move(e));
  return q.back().get();
}

TrackEntry* SkeletonInstance::current(int track) const {
  if (track < 0 || size_t(track) >= tracks_.size() || tracks_[track].empty()) return nullptr;
  return tracks_[track].front().get();
}

void SkeletonInstance::clearTracks() {
  for (auto& q : tracks_) {
    for (auto& e : q) retire(std::move(e));
    q.clear();
  }
}

void SkeletonInstance::advance(double dt) {
  for (auto& q : tracks_) {
    if (q.empty()) continue;
    q.front()->time_ += dt;
    // The next entry takes over once the current one reaches its start, keeping the time left over.
    while (q.size() > 1 && q.front()->time_ + kTrackEpsilon >= q[1]->start_) {
      // Taken before the front entry is retired. If the front is at 1.3 and the next was due at
      // 1.0, the next begins at 0.3; the loop then tests again, so one long step can pass several
      // entries.
      const double left = std::max(0.0, q.front()->time_ - q[1]->start_);
      retire(std::move(q.front()));
      q.erase(q.begin());
      q.front()->time_ = left < kTrackEpsilon ? 0.0 : left;
    }
  }
}

// ---- pose ----

void SkeletonInstance::setToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i)
    std::copy(std::begin(data_->bones[i].setup), std::end(data_->bones[i].setup), bones_[i].local);
  for (Slot& s : slots_) {
    s.attachmentName = s.data().attachment;
    // The colour set by the game is the base; a colour timeline replaces it for the frame.
    s.shown = s.color();
  }
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
}

float SkeletonInstance::animationTime(const TrackEntry& e) {
  const double end = e.animationEnd();
  if (end <= 0) return 0;
  if (!e.loop()) return static_cast<float>(std::min(e.time_, end));
  const double t = std::fmod(e.time_, end);
  // Summed frame times can stop just short of a loop's end. Such a time shows the first frame
  // rather than the last.
  return static_cast<float>(end - t < kTrackEpsilon ? 0.0 : t);
}

void SkeletonInstance::pose() {
  setToSetupPose();
  for (const auto& q : tracks_) {
    if (q.empty() || q.front()->time_ < -kTrackEpsilon) continue;
    const TrackEntry& e = *q.front();
    apply(data_->animations[e.animation_], animationTime(e));
  }
  updateWorldTransforms();
}

void SkeletonInstance::apply(const Animation& anim, float time) {
  // sample writes one value per component without a bound, so a curve timeline may have at most
  // four.
  float values[4];
  for (const CurveTimeline& tl : anim.curves) {
    if (!tl.sample(time, values)) continue;
    const size_t n = tl.components();
    if (tl.target == CurveTimeline::Target::Bone) {
      Bone& bone = bones_[tl.index];
      const float* setup = data_->bones[tl.index].setup;
      for (size_t c = 0; c < n; ++c) {
        const uint8_t p = tl.properties[c];
        // Keys are relative to the setup pose: setup scale 2 with key 1.5 gives 3, setup rotation
        // 30 with key 10 gives 40. Starting from `setup` and not from `local` is what makes a
        // later track replace an earlier one.
        bone.local[p] = (p == kScaleX || p == kScaleY) ? setup[p] * values[c] : setup[p] + values[c];
      }
    } else {
      float* channels[4] = {&slots_[tl.index].shown.r, &slots_[tl.index].shown.g, &slots_[tl.index].shown.b,
                            &slots_[tl.index].shown.a};
      for (size_t c = 0; c < n; ++c) *channels[tl.properties[c]] = values[c];
    }
  }
  for (const AttachmentTimeline& tl : anim.attachments) {
    const int k = keyAt(tl.times, time);
    if (k >= 0) slots_[tl.slot].attachmentName = tl.names[k];
  }
  const int k = keyAt(anim.drawOrder.times, time);
  if (k >= 0) {
    const auto& order = anim.drawOrder.orders[k];
    if (order.empty()) {
      // Written out in full because an earlier track may have changed the order.
      for (size_t i = 0; i < drawOrder_.size(); ++i) drawOrder_[i] = int(i);
    } else {
      drawOrder_ = order;
    }
  }
}

void SkeletonInstance::updateWorldTransforms() {
  // updateBone reads the parent's finished matrix, so parents must precede their children in the
  // bone list.
  for (size_t i = 0; i < bones_.size(); ++i) updateBone(i);
}

void SkeletonInstance::updateBone(size_t index) {
  Bone& b = bones_[index];
  const BoneData& bd = data_->bones[index];
  const float* p = b.local;
  const float rx = degToRad(p[kRotation] + p[kShearX]);
  // The y axis stands 90 degrees ahead of the x axis; unequal shears change the angle between
  // them.
  const float ry = degToRad(p[kRotation] + 90 + p[kShearY]);
  const float la = std::cos(rx) * p[kScaleX], lb = std::cos(ry) * p[kScaleY];
  const float lc = std::sin(rx) * p[kScaleX], ld = std::sin(ry) * p[kScaleY];
  if (bd.parent < 0) {
    b.a = la, b.b = lb, b.c = lc, b.d = ld;
    b.worldX = p[kX];
    b.worldY = p[kY];
    return;
  }
  const Bone& pb = bones_[bd.parent];
  // The position uses the parent's full matrix, whatever the transform mode; the modes below limit
  // only the axes.
  b.worldX = pb.a * p[kX] + pb.b * p[kY] + pb.worldX;
  b.worldY = pb.c * p[kX] + pb.d * p[kY] + pb.worldY;
  // The part of the parent's linear transform this bone takes on.
  float pa = pb.a, pbb = pb.b, pc = pb.c, pd = pb.d;
  switch (bd.transform) {
    case TransformMode::Normal: break;
    case TransformMode::OnlyTranslation: pa = 1, pbb = 0, pc = 0, pd = 1; break;
    case TransformMode::NoRotationOrReflection: {
      // The parent's scale along its own axes, without its turn.
      const float sx = std::sqrt(pa * pa + pc * pc);
      // The determinant's size divided by the x scale is the y scale: a parent turned by 90 with
      // scales 2 and 3 has a = 0, b = -3, c = 2, d = 0, so sx = 2 and sy = 6 / 2 = 3. A zero x
      // scale would divide by zero.
      const float sy = sx > 0 ? std::abs(pa * pd - pbb * pc) / sx : 0;
      pa = sx, pbb = 0, pc = 0, pd = sy;
      break;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // The parent's turn without its scale; noScale keeps a mirrored parent mirrored.
      const float angle = std::atan2(pc, pa);
      const float cs = std::cos(angle), sn = std::sin(angle);
      // A negative determinant means that the parent's axes are mirrored; flipping the second
      // column below restores that.
      const bool mirrored = bd.transform == TransformMode::NoScale && pa * pd - pbb * pc < 0;
      pa = cs, pc = sn;
      pbb = mirrored ? sn : -sn;
      pd = mirrored ? -cs : cs;
      break;
    }
  }
  b.a = pa * la + pbb * lc;
  b.b = pa * lb + pbb * ld;
  b.c = pc * la + pd * lc;
  b.d = pc * lb + pd * ld;
}

bool SkeletonInstance::setSkin(int skin) {
  if (skin < 0 || size_t(skin) >= data_->skins.size()) return false;
  skin_ = skin;
  return true;
}

const Attachment* SkeletonInstance::attachmentOf(int slot) const {
  const int name = slots_[slot].attachmentName;
  if (name < 0) return nullptr;
  int index = data_->skins[skin_].find(slot, name);
  // Attachments missing from the chosen skin come from skin 0. Name ids belong to the slot, so the
  // same id works in both.
  if (index < 0 && skin_ != 0) index = data_->skins[0].find(slot, name);
  return index < 0 ? nullptr : &data_->attachments[index];
}

void SkeletonInstance::computeVertices(const Attachment& att, int slot, float* out) const {
  if (!att.weighted()) {
    const Bone& bone = bones_[slots_[slot].data().bone];
    for (int i = 0; i < att.vertexCount; ++i) {
      const Vec2 p = bone.toWorld(att.vertices[i * 2], att.vertices[i * 2 + 1]);
      out[i * 2] = p.x;
      out[i * 2 + 1] = p.y;
    }
    return;
  }
  size_t w = 0, v = 0;
  for (int i = 0; i < att.vertexCount; ++i) {
    // weightBones and vertices are walked at different paces. If weightBones begins 2, 0, 3, the
    // first vertex takes bones 0 and 3 and six floats, so the next starts at w = 3, v = 6. Weights
    // are used as given, without normalising.
    const int count = att.weightBones[w++];
    float x = 0, y = 0;
    for (int k = 0; k < count; ++k, v += 3) {
      const Bone& bone = bones_[att.weightBones[w++]];
      const Vec2 p = bone.toWorld(att.vertices[v], att.vertices[v + 1]);
      x += p.x * att.vertices[v + 2];
      y += p.y * att.vertices[v + 2];
    }
    out[i * 2] = x;
    out[i * 2 + 1] = y;
  }
}

Rect setupBounds(const SkeletonData& data) {
  // The empty deleter lends `data` to a temporary instance without taking ownership.
  SkeletonInstance skeleton(std::shared_ptr<const SkeletonData>(&data, [](const SkeletonData*) {}));
  // The constructor has set the setup pose but not the matrices, which the vertices need.
  skeleton.updateWorldTransforms();
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  std::vector<float> v;
  for (size_t s = 0; s < data.slots.size(); ++s) {
    const Attachment* att = skeleton.attachmentOf(int(s));
    if (!att) continue;
    v.resize(size_t(att->vertexCount) * 2);
    skeleton.computeVertices(*att, int(s), v.data());
    for (size_t i = 0; i < v.size(); i += 2) {
      minX = std::min(minX, v[i]);
      maxX = std::max(maxX, v[i]);
      minY = std::min(minY, v[i + 1]);
      maxY = std::max(maxY, v[i + 1]);
    }
  }
  // Without a single vertex the limits keep their infinite start values, so minX is still above
  // maxX.
  if (minX > maxX) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace eng::skel
