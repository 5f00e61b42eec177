#pragma once
// The conventions every scene of the game follows, written once: the scene factory, the common
// head of the build step (listeners, phone layout, the mini-games' banner retry), the press
// bounce, the corner, level and next buttons, the touch lock and the completion sequence.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/events.h"
#include "engine/core/node.h"
#include "game/shell/globals.h"

namespace eng {
class Node;
class Sprite;
}

namespace scenekit {

// ---- scene factory ----
// Whether a layer class is pushed over the running scene (a static constexpr member
// kShownOverRunningScene that is true).
template <class L>
constexpr bool kShownOverRunningScene = requires { requires L::kShownOverRunningScene; };

// The design a new scene is shown on. None (the base design), except on a portrait screen whose
// host keeps the picture's proportions: the scenes have landscape places only, so they get the
// landscape design, which the view fits into the window with bands and nothing is cut. A scene
// pushed over the running one is shown on the design of the scene it covers.
std::optional<eng::Size> OwnDesignFor(bool shownOverRunningScene);

void FinishPreparing();

// An empty scene with a freshly built layer as its only child; a layer whose build step fails is
// dropped and the scene stays empty. The layer is built on the design its scene will show, once
// the images being prepared are in the cache (see FinishPreparing).
template <class L>
std::unique_ptr<eng::Scene> CreateScene() {
  FinishPreparing();
  auto scene = eng::Scene::create();
  scene->setOwnDesign(OwnDesignFor(kShownOverRunningScene<L>));
  eng::View& view = eng::Director::get().view();
  const std::optional<eng::Size> shown = view.sceneDesign();
  view.setSceneDesign(scene->ownDesign());
  auto layer = std::make_unique<L>();
  if (layer->init()) scene->addChild(std::move(layer));
  view.setSceneDesign(shown);  // the running scene keeps its own until the switch
  return scene;
}

// ---- common head of the build step ----
struct Handlers {
  std::function<void(int keyCode)> onKeyReleased;  // the scene's back-key handler
  std::function<bool(eng::Touch*)> onTouchBegan;   // null: claims every touch
  std::function<void(eng::Touch*)> onTouchMoved;
  std::function<void(eng::Touch*)> onTouchEnded;
};

// The handlers of a scene class with the usual members onKeyReleased(int),
// onTouchBegan(eng::Touch*), onTouchMoved(eng::Touch*) and onTouchEnded(eng::Touch*).
template <class S>
Handlers HandlersOf(S* s) {
  return Handlers{[s](int k) { s->onKeyReleased(k); }, [s](eng::Touch* t) { return s->onTouchBegan(t); },
                  [s](eng::Touch* t) { s->onTouchMoved(t); }, [s](eng::Touch* t) { s->onTouchEnded(t); }};
}

// A key listener (release -> back-key handler) and a swallowing one-by-one touch listener on the
// layer; the event dispatcher is enabled.
void InstallListeners(eng::Layer* layer, const Handlers& handlers);

// Landscape when WinSize is wider than high; a scene on a design of its own (OwnDesignFor) lays
// out by that design.
bool IsLandscape();
// Sets ToolPosI5 and BtnPosI5 (120 on the phone layout, else 0) and, on the phone layout, scales
// the layer by 0.8 along the visible area's longer axis (horizontally when wider than high).
void ApplyPhoneLayout(eng::Layer* layer);

// The layer's tag in the mini-games.
constexpr int kMiniGameLayerTag = 1000;
// GetBannerHeight once, then a timer calls it every second (a late banner is picked up); the
// layer's tag becomes 1000. The layer itself runs no action, so PlayCompPar's voice can speak on it.
void StartBannerRetry(eng::Layer* layer);

// Listeners and phone layout: steps 3 to 6 of every build step (after the scene's host calls);
// the screen's images (BeginScreenImages with the layer's class name).
void BeginScene(eng::Layer* layer, const Handlers& handlers);

enum class RewardListener { Clear, Keep };
// The whole common head of a mini-game after base initialisation: hides the icon ad (and clears
// the reward listener unless the scene keeps it: dress-up and salon), listeners, phone layout,
// banner retry and tag 1000.
void BeginMiniGame(eng::Layer* layer, const Handlers& handlers, RewardListener listener);

// ---- images decoded ahead ----
// The images a scene loads are remembered under its usage tag (and known ahead from the image
// usage list beside the pack): a mini-game's is its stop (LEVEL_NO and RSCENENO as it builds;
// dress-up and the dance have one stop), a menu screen's is its class name (the sub-level
// selection's with its activity). Preparing a tag decodes its images on the workers; every scene
// is created after FinishPreparing (CreateScene), so that its build decodes nothing.
std::string StopTag();
std::string ScreenTag(const std::string& screen);
// The tag of the scene the loading screen opens for LEVEL_NO and RSCENENO.
std::string DestinationTag();
void Prepare(const std::string& tag);
// Prepare(DestinationTag()): the loading screen after its purge, the menus as a mini-game is
// chosen, and every mini-game's build (the images it loads later in play are ready by then).
void PrepareStop();
// The loading screen's purge of the cached data, then PrepareStop, a part a frame on `host`.
void PurgeThenPrepareStop(eng::Node* host);
// Waits for the images being prepared (within the calling frame, never across frames, so a
// run takes the same frames whether or not images decode) and adds them to the cache.
void FinishPreparing();
// Images loaded from now on are remembered under the screen's tag; the screens its buttons lead
// to at once are prepared. BeginScene calls it with the layer's class name.
void BeginScreenImages(const std::string& screen);

// ---- press feedback ----
// Scale to 0.7 in 0.2 s, back to 1.0 in 0.5 s with an elastic-out ease of period 0.3.
eng::ActionPtr PressBounce();
// The same with a zero-length fade back to the ready opacity at its end.
eng::ActionPtr PressBounce(int readyOpacity);
void RunPressBounce(eng::Node* button);

// ---- buttons ----
constexpr int kCornerButtonZ = 8;
// Axis-aligned hit test of a touch (world) against a node's box in its parent's space.
bool Hits(const eng::Node* node, eng::Vec2 world);

struct CornerButtons {
  eng::Sprite* first = nullptr;      // "UI_Level.png" (or "UI_Home.png" on the activity selection)
  eng::Sprite* moreGames = nullptr;  // "UI_MoreGames.png", running its jump loop
};
enum class MoreGames { Shown, Parked };
// The two top-left buttons at z 8, scale 1; a parked more-games button waits at (100000, 100000).
CornerButtons AddCornerButtons(eng::Node* parent, const std::string& firstImage, MoreGames moreGames);
// Places of the corner buttons (column 0: first, 1: more-games) and of the next button.
eng::Vec2 CornerButtonPlace(int column);
eng::Vec2 NextButtonPlace(bool landscape);
// A tap on the more-games button: "Other button.mp3", press bounce, the host's more-apps page.
void TapMoreGames(eng::Node* moreGames);

// Pushes the more-games pop-up over the running scene (mini-games' level button and back key).
void PushMoreGamesPopup();
// A mini-game's level button: at opacity 255, "Other button.mp3", opacity 254, press bounce, and
// 0.2 s later the pop-up is pushed and the opacity is back at 255. Returns whether it reacted.
bool TapLevelButton(eng::Node* levelButton);
// The mini-games' back key handler: the back key pushes the pop-up, other keys do nothing.
void MiniGameBackKey(int keyCode);

// "UI_Next.png" at z 8, parked.
eng::Sprite* AddNextButton(eng::Node* parent);
// After the delay: to its place, opacity 255, the press bounce forever.
void ShowNextButton(eng::Node* next, double delaySeconds = 0, bool landscape = IsLandscape());
// A tap at opacity 255: the scene's scheduled callbacks are cancelled, "Other button.mp3",
// opacity 254, press bounce, `leaving` runs (the scene stops its looped sounds), LEVEL_NO and
// RSCENENO move on to the tour's next stop (tour.h), and the loading screen replaces the scene.
// Returns whether it reacted.
bool TapNextButton(eng::Node* scene, eng::Node* next, const std::function<void()>& leaving = {});

// The head of a mini-game that does no touch handling of its own yet: BeginMiniGame with the
// back key and the level button wired to the pop-up, and the corner buttons (more-games parked).
CornerButtons BeginPlainMiniGame(eng::Layer* layer, RewardListener listener);

// Every mini-game frame's buttons: the level button and the parked more-games button in the
// corner (AddCornerButtons), then the parked next button.
struct MiniGameButtons {
  eng::Sprite* level = nullptr;
  eng::Sprite* moreGames = nullptr;
  eng::Sprite* next = nullptr;
};
MiniGameButtons AddMiniGameButtons(eng::Node* parent);

// ---- touch lock ----
// Sets the scene's touchLock and schedules its AllTouchSet() once after the delay (an earlier
// schedule of it is replaced).
template <class S>
void LockTouchesFor(S* scene, double delaySeconds) {
  scene->touchLock = true;
  scene->scheduleOnce([scene](float) { scene->AllTouchSet(); }, "AllTouchSet", delaySeconds);
}
// Schedules the scene's AllTouchSet() once after the delay, leaving touchLock as it is.
template <class S>
void ScheduleAllTouchSet(S* scene, double delaySeconds) {
  scene->scheduleOnce([scene](float) { scene->AllTouchSet(); }, "AllTouchSet", delaySeconds);
}

// ---- completion ----
struct Completion {
  eng::Vec2 centre{512, 384};  // where the three particle systems go
  int particleZ = 500;
  eng::Node* next = nullptr;   // shown after nextDelay (null: not shown)
  double nextDelay = 2.0;
  bool landscape = IsLandscape();
};
// A random cheer ("vac_snd_8.mp3" / "vac_snd_9.mp3"), "Level Complete particle.mp3" and
// "PC_Particle1..3.plist" on the layer; then the next button after its delay.
void PlayCompletion(eng::Node* layer, const Completion& c = {});

}  // namespace scenekit
