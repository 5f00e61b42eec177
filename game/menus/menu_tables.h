#pragma once
// The menu screens' layout and routing data, in one place so that the screens only walk it.
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "engine/core/math.h"
#include "game/shell/tour.h"

namespace eng {
class Scene;
}

namespace menus {

// ---- where a LEVEL_NO leads ----

using SceneFactory = std::unique_ptr<eng::Scene> (*)();
struct SceneRoute {
  tour::Activity activity;
  SceneFactory create;
};
// The factory of the route for the LEVEL_NO value, or null when the table has none.
constexpr SceneFactory RouteOf(std::span<const SceneRoute> routes, int levelNo) {
  for (const SceneRoute& r : routes)
    if (tour::LevelNo(r.activity) == levelNo) return r.create;
  return nullptr;
}

// ---- activity selection ----

struct ActivityButton {
  tour::Activity activity;
  eng::Vec2 place;
};

// Scene order of the buttons (hit tests run in this order); the grid reads 1 5 3 / 4 6 2.
inline constexpr std::array<ActivityButton, 6> kActivityButtons{{
    {tour::Activity::DressUp, {262, 485}},
    {tour::Activity::Cooking, {762, 150}},
    {tour::Activity::Outdoor, {762, 485}},
    {tour::Activity::Doctor, {262, 150}},
    {tour::Activity::Salon, {512, 485}},
    {tour::Activity::Dance, {512, 150}},
}};

// ---- sub-level selection ----

inline constexpr std::size_t kMaxSubLevels = 6;

struct SubLevelLayout {
  int levelNo;
  int count;
  std::array<eng::Vec2, kMaxSubLevels> places;  // sub-level 1 first
};

inline constexpr std::array<SubLevelLayout, 4> kSubLevelLayouts{{
    {2, 6, {{{262, 485}, {512, 485}, {762, 485}, {262, 150}, {512, 150}, {762, 150}}}},
    {3, 3, {{{387, 485}, {637, 485}, {512, 150}}}},
    {4, 3, {{{387, 485}, {637, 485}, {512, 150}}}},
    {5, 4, {{{387, 485}, {637, 485}, {387, 150}, {637, 150}}}},
}};

// An activity without sub-levels still gets this many buttons, all left parked.
inline constexpr int kFallbackSubLevelCount = 4;

// The layout of an activity, or null when it has none.
constexpr const SubLevelLayout* subLevelLayout(int levelNo) {
  for (const SubLevelLayout& l : kSubLevelLayouts)
    if (l.levelNo == levelNo) return &l;
  return nullptr;
}

// ---- the icon-ad frame and the host's icon ad ----

// The frame waits parked at its start point until the host reports an icon ad; then the frame
// moves to `frame` and the ad is shown as a square centred on `ad`. Both y values gain ToolPosI5.
struct IconAdSpot {
  float frameScale;
  eng::Vec2 frame;
  eng::Vec2 ad;
};

inline constexpr eng::Vec2 kIconAdFrameParked{68500, 90};
inline constexpr float kIconAdSize = 100;

inline constexpr IconAdSpot kIconAdLeft{1.2f, {-44, 400}, {68, 410}};        // main, loading
inline constexpr IconAdSpot kIconAdRight{1.0f, {1029, 164}, {929, 174}};     // selections

// ---- channel icon places ----

inline constexpr eng::Vec2 kChannelIconMain{974, 155};
inline constexpr eng::Vec2 kChannelIconActivities{1021, 629};
inline constexpr eng::Vec2 kChannelIconSubLevels{1011, 643};
inline constexpr eng::Vec2 kChannelIconLoading{980, 269};

}  // namespace menus
