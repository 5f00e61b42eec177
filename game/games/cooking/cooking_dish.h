#pragma once
// A dish of the cooking scene: its element table (built by the dish base), its step and hint
// tables (played by the scene's step machine) and its reaction routines (run by number from a
// reaction table). Each dish lives in its own unit and registers itself for its sub-level number,
// so a new dish needs no change of the scene. See docs/architecture.md, "Writing a dish".
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/games/cooking/cooking_steps.h"
#include "game/shell/format_name.h"
#include "game/shell/sublevel_registry.h"

class FoodDish;

namespace eng {
class Sprite;
class ProgressTimer;
}  // namespace eng

namespace cooking {

// ---- element tables ----

enum class Kind : uint8_t {
  Sprite,
  VerticalBar,    // a progress bar that grows from its bottom edge
  HorizontalBar,  // a progress bar that grows from its left edge
};
enum class Place : uint8_t {
  Parked,  // the parking position
  At,      // `at` in the parent's space
  Centre,  // the parent's centre
};

// One element a dish builds at construction. Rows name their parent by reference; a parent's row
// comes before its children's.
struct Element {
  Ref id = kNoRef;
  Ref parent = kNoRef;  // kNoRef: the scene layer
  const char* file = nullptr;
  Kind kind = Kind::Sprite;
  Place place = Place::Parked;
  eng::Vec2 at{};
  bool minusToolPos = false;  // x moves left by ToolPosI5 (phone layout)
  int z = 0;
  float scale = 1;
  bool anchored = false;
  eng::Vec2 anchor{};
  bool hidden = false;
  int opacity = 255;
  float percent = 0;
  eng::Vec2 midpoint{};  // bars: (0, 0) keeps the bar's own growth edge
  float rotation = 0;
  bool mirrored = false;  // sprites: drawn flipped left to right
  bool shadow = false;  // the parent's shadow: a held look hides it, a resting look shows it
};

// Whether every row's parent comes earlier in the table (a table can be checked at compile time).
template <std::size_t N>
consteval bool ParentsFirst(const Element (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (rows[i].parent == kNoRef) continue;
    bool seen = false;
    for (std::size_t j = 0; j < i; ++j) seen = seen || rows[j].id == rows[i].parent;
    if (!seen) return false;
  }
  return true;
}

// Whether row i of a table carries the number i.
template <class Row, std::size_t N>
consteval bool NumberedInOrder(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (int(rows[i].id) != int(i)) return false;
  return true;
}

// ---- the dish ----

class Dish {
 public:
  explicit Dish(FoodDish& scene) : scene_(scene) {}
  virtual ~Dish() = default;
  Dish(const Dish&) = delete;
  Dish& operator=(const Dish&) = delete;

  // Elements, counters and spot table; runs once while the scene is built.
  virtual void Build() = 0;
  // Seconds from construction to the first AllTouchSet.
  virtual double StartDelay() const = 0;
  virtual std::span<const Step> Steps() const = 0;
  virtual std::span<const Hint> Hints() const = 0;
  // Plays a numbered reaction of the dish's tables (0: none).
  virtual void React(int reaction) = 0;

  // The node an element reference names now: by default the element built under that
  // reference; dishes add references that their counters pick among copies. Null when none.
  virtual eng::Node* Resolve(Ref ref);
  // The shadow that a held look hides and a resting look shows: by default the element built
  // as that tool's shadow.
  virtual eng::Node* ShadowOf(eng::Node* tool);
  // The tool a touch (layer space) grabs or taps in step k: by default the step's tool when the
  // touch lies in its bounding box.
  virtual eng::Node* Pick(int k, eng::Vec2 touch);
  // Whether the held tool of step k has reached its target: by default the probe's box against
  // the step's target node or fixed rectangle.
  virtual bool Reached(int k, const eng::Node* probe, const eng::Node* tool);
  // A named point in the layer's space: by default the position of the resolved node.
  virtual std::optional<eng::Vec2> Locate(Ref ref);

 protected:
  // ---- building ----
  // Builds the rows in order; each node is kept under its row's reference.
  void BuildElements(std::span<const Element> rows);
  // Builds one row (its reference may be computed, for copies of an element).
  eng::Node* BuildElement(const Element& row);
  // Keeps a node built by the dish itself under a reference (and, optionally, as a shadow).
  void Keep(Ref ref, eng::Node* node);
  void KeepShadow(eng::Node* tool, eng::Node* shadow);

  // ---- element accessors ----
  eng::Node* N(Ref r) const;
  eng::Sprite* S(Ref r) const;
  eng::ProgressTimer* Bar(Ref r) const;
  // The centre of an element in its own space (where its children sit).
  eng::Vec2 Centre(Ref r) const;
  eng::Vec2 Pos(Ref r) const;
  float ToolPos() const;

  // ---- the scene's services ----
  void Ats(double delay);
  void Burst(eng::Vec2 at);
  void BurstAt(Ref r);
  // The standard entry and exit movements (types 1 left, 2 right, 3 top, 4 bottom).
  void Enter(Ref r, eng::Vec2 at, int type, float duration, float delay, bool flag = true);
  void Leave(Ref r, int type, float duration, float delay, bool flag = true);
  // The girl eats: the idle loop stops, "Eating_2" once, then "Eating_3" looped (until a laugh).
  void GirlEats();

  FoodDish& scene_;

 private:
  std::vector<eng::Node*> nodes_;
  std::vector<std::pair<eng::Node*, eng::Node*>> shadows_;  // tool, its shadow
};

// A row of a dish's reaction table: reaction `id` runs `run`.
template <class D>
struct ReactionRow {
  int id;
  void (D::*run)();
};

// The base of a concrete dish D: runs D::kReactions by number. Row i of that table must be
// reaction i (checked when the dish is compiled), so a table edit cannot shift the routines.
// D declares `friend cooking::DishOf<D>;` when its table is private.
template <class D>
class DishOf : public Dish {
 public:
  using Dish::Dish;
  void React(int reaction) override {
    constexpr auto& rows = D::kReactions;
    static_assert(NumberedInOrder(rows), "row i of a reaction table must be reaction i");
    if (reaction <= 0 || reaction >= int(std::size(rows))) return;
    if (const auto run = rows[static_cast<std::size_t>(reaction)].run) (static_cast<D*>(this)->*run)();
  }
};

using DishFactory = std::unique_ptr<Dish> (*)(FoodDish&);
// Dishes register themselves by RSCENENO (Dishes::add from the dish's unit).
using Dishes = SubLevelRegistry<DishFactory>;

// Registers dish D for a sub-level number, from the dish's unit:
// `[[maybe_unused]] const bool kRegistered = RegisterDish<HotDogDish>(3);`
template <class D>
bool RegisterDish(int rsceneno) {
  return Dishes::add(rsceneno, [](FoodDish& scene) -> std::unique_ptr<Dish> { return std::make_unique<D>(scene); });
}

}  // namespace cooking
