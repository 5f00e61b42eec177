#pragma once
// A dish of the cooking scene: it builds its own elements on the scene, hands the step machine its
// step and hint tables, resolves the element references those tables use and plays its numbered
// reactions. Each dish lives in its own unit and registers itself for its sub-level number, so a
// new dish needs no change of the scene.
#include <memory>
#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/shell/sublevel_registry.h"
#include "game/games/cooking/cooking_steps.h"

class FoodDish;

namespace cooking {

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
  // The node an element reference names now (counters pick among copies); null when there is none.
  virtual eng::Node* Resolve(Ref ref) = 0;
  // Plays a numbered reaction of the dish's tables.
  virtual void React(int reaction) = 0;

  // The shadow that a held look hides and a resting look shows.
  virtual eng::Node* ShadowOf(eng::Node* /*tool*/) { return nullptr; }
  // The tool a touch (layer space) grabs or taps in step k: by default the step's tool when the
  // touch lies in its bounding box.
  virtual eng::Node* Pick(int k, eng::Vec2 touch);
  // Whether the held tool of step k has reached its target: by default the probe's box against
  // the step's target node or fixed rectangle.
  virtual bool Reached(int k, const eng::Node* probe, const eng::Node* tool);
  // A named point: by default the position of the resolved node.
  virtual std::optional<eng::Vec2> Locate(Ref ref);

 protected:
  FoodDish& scene_;
};

using DishFactory = std::unique_ptr<Dish> (*)(FoodDish&);
// Dishes register themselves by RSCENENO (Dishes::add from the dish's unit).
using Dishes = SubLevelRegistry<DishFactory>;

}  // namespace cooking
