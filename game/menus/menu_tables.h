#pragma once
// The menu screens' layout and routing data, in one place so that the screens only walk it.
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "engine/core/math.h"

namespace eng {
class Scene;
}

namespace menus {

// ---- where a LEVEL_NO leads ----

using SceneFactory = std::unique_ptr<eng::Scene> (*)();
struct SceneRoute {
  int levelNo;
  SceneFactory create;
};
// The factory of the route for the value, or null when the table has none.
constexpr SceneFactory RouteOf(std::span<const SceneRoute> routes, int levelNo) {
  for (const SceneRoute& r : routes)
    if (r.levelNo == levelNo) return r.create;
  return nullptr;
}

// ---- activity selection ----

struct ActivityButton {
  int levelNo;
  eng::Vec2 place;
};

// Scene order of the buttons (hit tests run in this order); the grid reads 1 5 3 / 4 6 2.
inline constexpr std::array<ActivityButton, 6> kActivityButtons{{
    {1, {262, 485}},  // dress-up
    {2, {762, 150}},  // cooking
    {3, {762, 485}},  // outdoor activity
    {4, {262, 150}},  // doctor
    {5, {512, 485}},  // salon
    {6, {512, 150}},  // dance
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
