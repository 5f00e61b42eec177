#pragma once
// The scene element factory: every scene creates its sprites, progress bars, skeletons and
// particle effects through the one global `Gen`, runs the standard entry and exit movements with
// it, and shows its instruction hints with it. Each created node is added to the given parent at
// once (the parent owns it) and returned for further use.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace eng {
class Sprite;
class ProgressTimer;
class SkeletonNode;
class ParticleSystem;
class Label;
}  // namespace eng

// Where nodes that exist but are not in play wait, far outside any screen.
inline constexpr eng::Vec2 kParkPosition{100000, 100000};
// Tag of the hints shown by the tag-less hint operations.
inline constexpr int kHintTag = 101;
// Z-order of every hint sprite.
inline constexpr int kHintZ = 100;
// Tag PlayParAny gives its particle systems.
inline constexpr int kParAnyTag = 369;

// What a hint operation reports to an observer (traces): the hint's kind ("move", "double-move",
// "scale", "arrow", "round", "jump", or "clear" when a hint was removed), its tag, its points in
// world coordinates and its delay.
struct HintReport {
  std::string kind;
  int tag = kHintTag;
  std::vector<eng::Vec2> worldPoints;
  float delay = 0;
  eng::Node* parent = nullptr;
};
using HintObserver = std::function<void(const HintReport&)>;

class GeneratorClass2 : public eng::Layer {
 public:
  std::string className() const override { return "GeneratorClass2"; }

  // ---- sprites (a missing image logs its name once and gives an empty sprite) ----
  eng::Sprite* GetSprite(eng::Node* parent, float scale, const std::string& file, eng::Vec2 position);
  eng::Sprite* GetSprite(eng::Node* parent, float scale, const std::string& file, eng::Vec2 position, int z);
  eng::Sprite* GetSprite(eng::Node* parent, float scale, const std::string& file, eng::Vec2 position, int z,
                         int opacity);
  // Parked at kParkPosition.
  eng::Sprite* GetSprite(eng::Node* parent, float scale, const std::string& file);
  eng::Sprite* GetSprite(eng::Node* parent, const std::string& file);
  // Empty sprites.
  eng::Sprite* GetSprite(eng::Node* parent);
  eng::Sprite* GetSprite(eng::Node* parent, float scale);
  // The scale argument is not applied.
  eng::Sprite* GetSprite(eng::Node* parent, float scale, eng::Vec2 position);
  eng::Sprite* GetSprite(eng::Node* parent, float scale, eng::Vec2 position, int z);

  // ---- progress bars (bar type, starting at 0 %) ----
  // Grows from the left edge; the back image sits behind the bar, centred on it.
  eng::ProgressTimer* GetHorizontalProgress(eng::Node* parent, float scale, const std::string& backFile,
                                            const std::string& fillFile, eng::Vec2 position);
  eng::ProgressTimer* GetHorizontalProgress(eng::Node* parent, float scale, const std::string& fillFile,
                                            eng::Vec2 position);
  // Grows from the bottom edge.
  eng::ProgressTimer* GetVerticalProgress(eng::Node* parent, float scale, const std::string& backFile,
                                          const std::string& fillFile, eng::Vec2 position);
  eng::ProgressTimer* GetVerticalProgress(eng::Node* parent, float scale, const std::string& fillFile,
                                          eng::Vec2 position);

  // ---- skeletons: "<name>.json" + "<name>.atlas", the animation looped on track 1 ----
  eng::SkeletonNode* GetSpineAnimation(eng::Node* parent, float scale, const std::string& name,
                                       eng::Vec2 position, const std::string& animation);
  // Parses the skeleton GetSpineAnimation makes of `name` now, its page images left to the node.
  static void ParseSpineAhead(const std::string& name);

  // ---- particles ----
  // The standard success burst (one of EventParticleFile(1..kEventParticleKinds) at random); with
  // the voice flag, also a voice unless the parent is busy (any running action; the voice marks it
  // busy for 3 s).
  static constexpr int kEventParticleKinds = 2;
  static std::string EventParticleFile(int kind);
  eng::ParticleSystem* PlayCompPar(eng::Node* parent, eng::Vec2 position, bool voice);
  // duration -1 emits forever; relative: the particles follow the emitter.
  eng::ParticleSystem* PlayParAny(eng::Node* parent, const std::string& file, eng::Vec2 position, bool relative,
                                  int z, float duration, int rotation);

  // ---- labels ----
  eng::Label* createLabel(eng::Node* parent, const std::string& text, const std::string& fontFile,
                          eng::Vec2 position, float size, eng::Color3B colour, int z);
  eng::Label* createLabelSystem(eng::Node* parent, const std::string& text, const std::string& fontName,
                                eng::Vec2 position, float size, eng::Color3B colour, int z);

  // Centre of the node in its own coordinates.
  eng::Vec2 GetCenter(const eng::Node* node) const;

  // ---- entry and exit movements; types 1 left, 2 right, 3 top, 4 bottom ----
  void ObjEntryEffect(eng::Node* node, eng::Vec2 target, int type, float duration, float delay, bool flag);
  void ObjExitEffect(eng::Node* node, int type, float duration, float delay, bool flag);

  // ---- instruction hints (sprites at z 100, tag 101 unless a tag is given) ----
  eng::Sprite* SetMoveInstruction(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, float delay);
  // Constant 600 units per second; the delay is not applied.
  eng::Sprite* SetMoveInstruction(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, int tag, float delay);
  eng::Sprite* SetDoubleMoveInstruction(eng::Node* parent, eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float delay);
  eng::Sprite* SetScaleInstruction(eng::Node* parent, eng::Vec2 point, float delay);
  // The delay is not applied.
  eng::Sprite* SetScaleInstruction(eng::Node* parent, eng::Vec2 point, int tag, float delay);
  eng::Sprite* SetArrowInstruction(eng::Node* parent, eng::Vec2 point, int tag, float delay);
  eng::Sprite* SetRoundInstruction(eng::Node* parent, eng::Vec2 point, int tag, float delay);
  eng::Sprite* SetJumpInstruction(eng::Node* parent, eng::Vec2 point, float delay);
  void ClearInstruction(eng::Node* parent);
  void ClearInstruction(eng::Node* parent, int tag);
  void show_indication(eng::Node* parent);
  void hide_indication(eng::Node* parent);

  // Traces observe every hint shown and every hint cleared.
  void setHintObserver(HintObserver observer) { hintObserver_ = std::move(observer); }

  // Written by the entry and exit movements; nothing reads it.
  bool effectFlag = false;

 private:
  HintObserver hintObserver_;
};
