#pragma once
// Pieces the menu screens share: the channel icon, the icon-ad frame with the host's icon ad, and
// the picture buttons that rock about a 3-D axis.
#include <memory>

#include "engine/core/action.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "game/menus/menu_tables.h"
#include "game/shell/scene_kit.h"

namespace eng {
class Sprite;
}

namespace menus {

// The head of a menu screen's build: the banner hidden, the reward listener cleared, then the
// listeners and the phone layout (scenekit::BeginScene).
void BeginMenuScreen(eng::Layer* layer, const scenekit::Handlers& handlers);

// The picture behind the activity and sub-level selections, centred for the orientation.
eng::Sprite* AddSelectionBackground(eng::Node* parent);
// The selections' corner button that leads back (home, or to the activity selection): at opacity
// 255, "Other button.mp3", opacity 254, press bounce and the scene `back` builds replaces this
// one. Returns whether it reacted.
bool TapBackButton(eng::Node* button, SceneFactory back);

// "Icon_YT.png" at the place, growing from scale 0 to 1.0 in 0.5 s, then pulsing forever.
eng::Sprite* AddChannelIcon(eng::Node* parent, eng::Vec2 place);
// On a hit: "tapbutton.mp3", a 0.9 / 1.0 squeeze and the maker's channel page. The icon reacts
// whatever the scene's lock; the caller goes on with its other tests.
void TapChannelIcon(eng::Node* icon, eng::Vec2 world);

// "AdIConPop.png" at z 10, parked, pulsing; when the host has an icon ad the frame moves to the
// spot and the ad is shown there (its place remembered in StoreiconadX/Y), else the ad is hidden.
eng::Sprite* AddIconAdFrame(eng::Node* parent, const IconAdSpot& spot);

// Forever: a 3-D rotation about the axis to -5 degrees, to 0, to +5, to 0; each of the four steps
// takes its own duration drawn from 0.3 to 0.5 s.
eng::ActionPtr RockAbout(eng::Axis axis);

// Shows the top banner, lowers the music, and only then builds the mini-game's scene and
// switches to it (the scene lays itself out under the banner and starts its sounds at the lowered music).
void EnterMiniGame(SceneFactory create);

}  // namespace menus
