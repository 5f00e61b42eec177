/*
 * Builds sprites, bars, skeletons, particle systems and labels, and moves nodes in from or out
 * past the screen edges. A creator makes an object, hands it to the parent through addChild and
 * returns the plain pointer, which is good only as long as the parent keeps the child. Bars share
 * makeBar and labels share placeLabel, so a change there reaches both variants. Entry and exit
 * share runMovement, with sideOf and offScreen working out the point beyond the edge.
 */
#include "game/toolkit/generator.h"

#include <array>
#include <string>

#include "engine/core/action.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/label.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/format_name.h"
#include "game/shell/globals.h"

using eng::Vec2;
namespace act = eng::act;

// ---- sprites ----
eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale, const std::string& file, Vec2 position) {
  eng::Sprite* s = parent->addChild(eng::Sprite::create(file));
  s->setScale(scale);
  s->setPosition(position);
  return s;
}

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale, const std::string& file, Vec2 position,
                                        int z) {
  eng::Sprite* s = parent->addChild(eng::Sprite::create(file), z);
  s->setScale(scale);
  s->setPosition(position);
  return s;
}

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale, const std::string& file, Vec2 position,
                                        int z, int opacity) {
  eng::Sprite* s = GetSprite(parent, scale, file, position, z);
  s->setOpacity(opacity);
  return s;
}

// The sprite is in the parent from the start but out of view, so the caller has to position it
// when it comes into play.
eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale, const std::string& file) {
  return GetSprite(parent, scale, file, kParkPosition);
}

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, const std::string& file) {
  eng::Sprite* s = parent->addChild(eng::Sprite::create(file));
  s->setPosition(kParkPosition);
  return s;
}

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent) { return parent->addChild(eng::Sprite::create()); }

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale) {
  eng::Sprite* s = GetSprite(parent);
  s->setScale(scale);
  return s;
}

// A caller that wants a scale sets it on the result or uses the overload with z, which applies it.
eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float /*scale*/, Vec2 position) {
  eng::Sprite* s = GetSprite(parent);
  s->setPosition(position);
  return s;
}

eng::Sprite* GeneratorClass2::GetSprite(eng::Node* parent, float scale, Vec2 position, int z) {
  eng::Sprite* s = parent->addChild(eng::Sprite::create(), z);
  s->setPosition(position);
  s->setScale(scale);
  return s;
}

// ---- progress bars ----
namespace {
enum class Growth { FromLeft, FromBottom };

// A null backFile means a bar without a back image. The pointer is only read during the call.
eng::ProgressTimer* makeBar(eng::Node* parent, float scale, const std::string* backFile, const std::string& fillFile,
                            Vec2 position, Growth growth) {
  auto bar = eng::ProgressTimer::create(eng::Sprite::create(fillFile));
  bar->setType(eng::ProgressTimer::Type::Bar);
  if (growth == Growth::FromLeft) {
    // The midpoint is the edge that stays put and the change rate names the axis that grows: at 40
    // % the left 40 % of the fill shows at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
  } else {
    // Here the bottom edge stays put, so 25 % shows the lowest quarter at full width.
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1});
  }
  bar->setPercentage(0);
  if (backFile) {
    const eng::Size size = bar->contentSize();
    // The back is a child of the bar, so it follows the bar's position and scale and is placed in
    // the bar's own coordinates. For a 300 x 40 fill its centre lies at 150, 20. The negative z
    // draws it behind the fill.
    eng::Sprite* back = bar->addChild(eng::Sprite::create(*backFile), -1);
    back->setPosition(size.width * 0.5f, size.height * 0.5f);
  }
  bar->setPosition(position);
  bar->setScale(scale);
  return parent->addChild(std::move(bar));
}
}  // namespace

eng::ProgressTimer* GeneratorClass2::GetHorizontalProgress(eng::Node* parent, float scale, const std::string& backFile,
                                                           const std::string& fillFile, Vec2 position) {
  return makeBar(parent, scale, &backFile, fillFile, position, Growth::FromLeft);
}
eng::ProgressTimer* GeneratorClass2::GetHorizontalProgress(eng::Node* parent, float scale, const std::string& fillFile,
                                                           Vec2 position) {
  return makeBar(parent, scale, nullptr, fillFile, position, Growth::FromLeft);
}
eng::ProgressTimer* GeneratorClass2::GetVerticalProgress(eng::Node* parent, float scale, const std::string& backFile,
                                                         const std::string& fillFile, Vec2 position) {
  return makeBar(parent, scale, &backFile, fillFile, position, Growth::FromBottom);
}
eng::ProgressTimer* GeneratorClass2::GetVerticalProgress(eng::Node* parent, float scale, const std::string& fillFile,
                                                         Vec2 position) {
  return makeBar(parent, scale, nullptr, fillFile, position, Growth::FromBottom);
}

// ---- skeletons ----
namespace {
// Skeletons are parsed at their files' own scale; the node is scaled.
constexpr float kSpineScale = 1.0f;
}  // namespace

void GeneratorClass2::ParseSpineAhead(const std::string& name) {
  // The two file names and the scale have to match those in GetSpineAnimation, or the work done
  // ahead would be for a different skeleton.
  eng::SkeletonNode::parseAhead(name + ".json", name + ".atlas", kSpineScale);
}

eng::SkeletonNode* GeneratorClass2::GetSpineAnimation(eng::Node* parent, float scale, const std::string& name,
                                                      Vec2 position, const std::string& animation) {
  auto skeleton = eng::SkeletonNode::create(name + ".json", name + ".atlas", kSpineScale);
  // In Spine, higher tracks are applied over lower ones, so a caller replacing this animation must
  // also use track 1; one set on track 0 would be overlaid by the loop.
  skeleton->setAnimation(1, animation, true);
  skeleton->setScale(scale);
  skeleton->setPosition(position);
  return parent->addChild(std::move(skeleton));
}

// ---- particles ----
std::string GeneratorClass2::EventParticleFile(int kind) { return FormatName("EventParticle%d.plist", kind); }

eng::ParticleSystem* GeneratorClass2::PlayCompPar(eng::Node* parent, Vec2 position, bool voice) {
  // The number becomes part of a file name, so raising kEventParticleKinds needs a plist for each
  // new kind.
  auto burst = eng::ParticleSystem::create(EventParticleFile(eng::randomInt(1, kEventParticleKinds)));
  burst->setPosition(position);
  // At z 50 the burst is drawn below hints on the same parent, which use kHintZ, 100.
  eng::ParticleSystem* system = parent->addChild(std::move(burst), 50);
  PlayEffect(FormatName("EventCompleteSFX%d.mp3", eng::randomInt(1, 12)));
  // Bursts with voice at 0 s and 2 s on an otherwise idle parent give one voice, and one at 4 s
  // may speak again. An endless action on the parent keeps the voice silent, while the burst and
  // its sound effect still play.
  if (voice && parent->numberOfRunningActions() == 0) {
    // The parent counts as busy for 3 s, so that voices do not pile up.
    parent->runAction(act::delay(3.0));
    PlayEffect(FormatName("vac_snd_%d.mp3", eng::randomInt(1, 16)));
  }
  return system;
}

eng::ParticleSystem* GeneratorClass2::PlayParAny(eng::Node* parent, const std::string& file, Vec2 position,
                                                 bool relative, int z, float duration, int rotation) {
  auto system = eng::ParticleSystem::create(file);
  system->setPosition(position);
  // Replaces the duration that came from the particle file.
  system->setDuration(duration);
  eng::ParticleSystem* s = parent->addChild(std::move(system), z);
  s->setRotation(static_cast<float>(rotation));
  // The systems made here share this tag, so it does not tell several on one parent apart.
  s->setTag(kParAnyTag);
  // With Free, particles already emitted stay where they are when the emitter moves.
  s->setPositionType(relative ? eng::ParticleSystem::PositionType::Relative : eng::ParticleSystem::PositionType::Free);
  return s;
}

// ---- labels ----
namespace {
// Takes ownership of the label and passes it on to the parent. The alignment concerns the text
// inside the label; the anchor point is left as created.
eng::Label* placeLabel(eng::Node* parent, std::unique_ptr<eng::Label> label, Vec2 position, eng::Color3B colour,
                       int z) {
  label->setAlignment(eng::TextHAlign::Left, eng::TextVAlign::Top);
  label->setPosition(position);
  label->setColor(colour);
  return parent->addChild(std::move(label), z);
}
}  // namespace

// Takes a TTF font file, whereas createLabelSystem takes the name of a system font.
eng::Label* GeneratorClass2::createLabel(eng::Node* parent, const std::string& text, const std::string& fontFile,
                                         Vec2 position, float size, eng::Color3B colour, int z) {
  return placeLabel(parent, eng::Label::createWithTTF(text, fontFile, size), position, colour, z);
}

eng::Label* GeneratorClass2::createLabelSystem(eng::Node* parent, const std::string& text, const std::string& fontName,
                                               Vec2 position, float size, eng::Color3B colour, int z) {
  return placeLabel(parent, eng::Label::createWithSystemFont(text, fontName, size), position, colour, z);
}

Vec2 GeneratorClass2::GetCenter(const eng::Node* node) const {
  // The content size leaves out the node's scale, so the result suits placing children: a 200 x 80
  // node gives 100, 40 even when scaled to 0.5.
  const eng::Size s = node->contentSize();
  return {s.width * 0.5f, s.height * 0.5f};
}

// ---- entry and exit movements ----
namespace {
// Which edge each movement type uses: the axis it changes and whether it is the far edge
// (right/top: ToolPosI5 + 2000) or the near one (left/bottom: -ToolPosI5 - 1000).
struct Side {
  int type;
  bool horizontal;
  bool far;
};
constexpr std::array<Side, 4> kSides{{{1, true, false}, {2, true, true}, {3, false, true}, {4, false, false}}};

// Null for a type outside the table; the entry and exit effects each handle that case in their own
// way.
const Side* sideOf(int type) {
  for (const Side& s : kSides)
    if (s.type == type) return &s;
  return nullptr;
}

// The point beyond the screen on the type's side, keeping the other coordinate of `base`.
Vec2 offScreen(const Side& side, Vec2 base) {
  // With ToolPosI5 at 100, the far edge would be 2100 and the near one -1100.
  const float edge = side.far ? static_cast<float>(ToolPosI5) + 2000 : -static_cast<float>(ToolPosI5) - 1000;
  // Changing one coordinate makes the node travel straight along that axis.
  if (side.horizontal) base.x = edge;
  else base.y = edge;
  return base;
}

void runMovement(eng::Node* node, Vec2 end, float duration, float delay, const char* sound) {
  // The sound starts together with the move, after the delay. MUSIC is read at that moment, so a
  // switch made during the delay still counts. The lambda keeps only the pointer, so sound must
  // outlive the action, as the string literals passed below do. backInOut pulls back a little at
  // the start and overshoots the end before settling.
  node->runAction(act::seq(act::delay(delay), act::together(act::call([sound] {
                                                                if (MUSIC == 1) PlayEffect(sound);
                                                              }),
                                                              act::backInOut(act::moveTo(duration, end)))));
}
}  // namespace

void GeneratorClass2::ObjEntryEffect(eng::Node* node, Vec2 target, int type, float duration, float delay, bool flag) {
  effectFlag = flag;
  // The node is put outside at once, not after the delay, so it waits out of view. With an
  // unlisted type it starts from where it stands.
  if (const Side* side = sideOf(type)) node->setPosition(offScreen(*side, target));
  runMovement(node, target, duration, delay, "entry_sfx.mp3");
}

void GeneratorClass2::ObjExitEffect(eng::Node* node, int type, float duration, float delay, bool flag) {
  effectFlag = flag;
  const Side* side = sideOf(type);
  // The end point comes from the position at the time of the call, so moving the node during the
  // delay does not change it. An unlisted type sends the node to 0, 0. The node stays in its
  // parent after the exit.
  const Vec2 end = side ? offScreen(*side, node->position()) : Vec2{0, 0};
  runMovement(node, end, duration, delay, "exit_sfx.mp3");
}
