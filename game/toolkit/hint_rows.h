#pragma once
// Hint tables, shared by every mini-game frame: a scene lists its hints as rows (the step whose
// done flag selects the row, an optional further condition, the hand's kind and its points), and
// one dispatcher shows the first row that applies. Points are worked out when the hint is shown,
// so a row may name things that move (a slot on a sliding panel, a tool, the current target).
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace hint {

enum class Kind : uint8_t {
  None,        // the row matches but shows nothing
  Move,        // a hand dragging from a to b
  DoubleMove,  // from a via b to c
  Scale,       // a tapping hand at a
};

// Works out a point of scene S from a small argument (a slot, tool or target number); nullopt
// when there is nothing to point at now.
template <class S>
using Locator = std::optional<eng::Vec2> (*)(const S&, int arg);

// A point of a hint: the located point plus `offset`, or `offset` alone when there is no locator.
template <class S>
struct Point {
  Locator<S> at = nullptr;
  int arg = 0;
  eng::Vec2 offset{};

  std::optional<eng::Vec2> resolve(const S& scene) const {
    if (!at) return offset;
    std::optional<eng::Vec2> p = at(scene, arg);
    if (p) *p += offset;
    return p;
  }
};

template <class S>
constexpr Point<S> Fixed(float x, float y) {
  return {nullptr, 0, {x, y}};
}

template <class S>
struct Row {
  int done = 0;                          // the row applies while this step is not done
  bool (*when)(const S&) = nullptr;      // ... and this holds (null: always)
  Kind kind = Kind::None;
  Point<S> a{}, b{}, c{};
  eng::Node* (*on)(const S&) = nullptr;  // the node the hand is drawn on (null: the scene's layer)
  float delay = 0;                       // the hand appears after this many seconds
};

// Shows one hand on `parent` with the Gen hint calls (delay 0); points it does not use are ignored.
void Show(eng::Node* parent, Kind kind, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, float delay = 0);
// Removes the hint shown on `parent`.
void Clear(eng::Node* parent);
// Cleared hints keep their sprites and chains for the next hints of their kind, so that a hint
// starting in a frame allocates nothing. A scene's build makes one of each kind whose image is
// loaded already (nothing is decoded for it); DropSpares lets them go (tests, the module's exit).
void ReserveSpares();
void DropSpares();

struct Options {
  bool clearFirst = false;  // remove the layer's current hint before showing the new one
};

// Shows the first row whose step is not done (`isDone(row.done)` false) and whose condition
// holds, on the row's node or `layer`. A matching row whose points cannot be found shows nothing.
// Returns the matching row, or null when none matches.
template <class S, class IsDone>
const Row<S>* ShowFirst(eng::Node* layer, const S& scene, std::span<const Row<S>> rows, IsDone isDone,
                        Options options = {}) {
  for (const Row<S>& r : rows) {
    if (isDone(r.done) || (r.when && !r.when(scene))) continue;
    const int needed = r.kind == Kind::DoubleMove ? 3 : r.kind == Kind::Move ? 2 : r.kind == Kind::Scale ? 1 : 0;
    const Point<S>* points[3] = {&r.a, &r.b, &r.c};
    eng::Vec2 at[3] = {};
    for (int i = 0; i < needed; ++i) {
      std::optional<eng::Vec2> p = points[i]->resolve(scene);
      if (!p) return &r;
      at[i] = *p;
    }
    eng::Node* parent = r.on ? r.on(scene) : layer;
    if (options.clearFirst) Clear(layer);
    Show(parent, r.kind, at[0], at[1], at[2], r.delay);
    return &r;
  }
  return nullptr;
}

}  // namespace hint
