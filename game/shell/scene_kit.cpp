#include "game/shell/scene_kit.h"

#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/menus/ad_popup.h"
#include "game/menus/loading_screen.h"
#include "game/shell/app_shell.h"
#include "game/shell/host_bridge.h"
#include "game/shell/tour.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_rows.h"

namespace scenekit {

namespace {
constexpr int kPhoneOffset = 120;
constexpr float kPhoneScale = 0.8f;
constexpr const char* kButtonSound = "Other button.mp3";
constexpr int kReady = 255;
constexpr int kBusy = 254;
// Tag of the next button's pulse, so that showing it again does not stack a second pulse.
constexpr int kNextPulseTag = 0x4e58;
}  // namespace

// ---- common head ----
void InstallListeners(eng::Layer* layer, const Handlers& h) {
  eng::EventDispatcher& events = eng::Director::get().eventDispatcher();

  auto keys = std::make_unique<eng::KeyListener>();
  keys->onKeyReleased = h.onKeyReleased;
  events.addKeyListener(std::move(keys), layer);

  events.addSwallowingTouchListener(layer, h.onTouchBegan ? h.onTouchBegan : [](eng::Touch*) { return true; },
                                    h.onTouchMoved, h.onTouchEnded);
  events.setEnabled(true);
}

std::optional<eng::Size> OwnDesignFor(bool shownOverRunningScene) {
  const eng::View& view = eng::Director::get().view();
  if (shownOverRunningScene) return view.sceneDesign();
  const eng::Size base = view.baseDesignSize();
  if (!view.keepsAspect() || base.width >= base.height) return std::nullopt;
  return eng::Size(base.height, base.width);
}

bool IsLandscape() {
  if (const auto& own = eng::Director::get().view().sceneDesign()) return own->width > own->height;
  return WinSize.width > WinSize.height;
}

void ApplyPhoneLayout(eng::Layer* layer) {
  const eng::Size visible = eng::Director::get().visibleSize();
  if (!iPhone5) {
    ToolPosI5 = 0;
    BtnPosI5 = 0;
    return;
  }
  ToolPosI5 = kPhoneOffset;
  BtnPosI5 = kPhoneOffset;
  if (visible.width > visible.height)
    layer->setScaleX(kPhoneScale);
  else
    layer->setScaleY(kPhoneScale);
}

void StartBannerRetry(eng::Layer* layer) {
  AppShell::GetBannerHeight(layer);
  // A timer, not an action: the cheer voice of PlayCompPar speaks only on a parent that runs none.
  layer->schedule([layer](float) { AppShell::GetBannerHeight(layer); }, "GetBannerHeight", 1.0);
  layer->setTag(kMiniGameLayerTag);
}

// ---- images decoded ahead ----
namespace {
// The screens whose images a screen has decoded while it shows: those its buttons lead to at once.
struct ScreenWarmUp {
  const char* screen;
  std::array<const char*, 2> leadsTo;
};
constexpr ScreenWarmUp kScreenWarmUps[] = {
    {"LoadingScreenStart", {"MainScreen", "LevelScreen"}},
    {"MainScreen", {"LevelScreen", nullptr}},
    {"LevelScreen", {"MainScreen", nullptr}},
    {"SubLevelScreen", {"LevelScreen", nullptr}},
};

// The sub-level selection shows other images for each activity.
constexpr const char* kScreensByActivity[] = {"SubLevelScreen"};

void PrepareScreensFrom(const std::string& screen) {
  for (const ScreenWarmUp& w : kScreenWarmUps) {
    if (screen != w.screen) continue;
    for (const char* next : w.leadsTo)
      if (next) Prepare(ScreenTag(next));
  }
}
}  // namespace

std::string StopTag() {
  const tour::Stop stop = tour::CurrentStop();
  const int subLevel = tour::StopsOf(stop.activity) == 1 ? 1 : stop.subLevel;
  return "stop " + std::to_string(tour::LevelNo(stop.activity)) + " " + std::to_string(subLevel);
}

std::string ScreenTag(const std::string& screen) {
  for (const char* s : kScreensByActivity)
    if (screen == s) return "screen " + screen + " " + std::to_string(LEVEL_NO);
  return "screen " + screen;
}

std::string DestinationTag() {
  switch (static_cast<tour::Activity>(LEVEL_NO)) {
    case tour::Activity::MainScreen: return ScreenTag("MainScreen");
    case tour::Activity::ActivitySelection: return ScreenTag("LevelScreen");
    default: return StopTag();
  }
}

void Prepare(const std::string& tag) {
  eng::TextureCache::get().prepareUsedUnder(tag);
  eng::AudioEngine::prepareUsedUnder(tag);
  eng::ParticleSystem::parseAheadUsedUnder(tag);
}

namespace {
constexpr int kCompletionSystems = 3;
std::string CompletionParticleFile(int i) { return "PC_Particle" + std::to_string(i) + ".plist"; }
}  // namespace

// The bursts every scene may play (events, the completion), by index.
constexpr int kCommonBursts = GeneratorClass2::kEventParticleKinds + kCompletionSystems;
std::string CommonBurstFile(int i) {
  return i < GeneratorClass2::kEventParticleKinds ? GeneratorClass2::EventParticleFile(i + 1)
                                                  : CompletionParticleFile(i - GeneratorClass2::kEventParticleKinds + 1);
}

template <class Each>
void ForEachCommonBurst(Each each) {
  for (int i = 0; i < kCommonBursts; ++i) each(CommonBurstFile(i));
}

// Preparing the stop, in parts: its images asked for, then each common burst parsed (so that none
// parses in play).
constexpr int kPrepareStopParts = 1 + kCommonBursts;
void PrepareStopPart(int part) {
  if (part == 0) {
    Prepare(DestinationTag());
  } else {
    eng::ParticleSystem::parseAhead(CommonBurstFile(part - 1));
  }
}

void PrepareStop() {
  for (int part = 0; part < kPrepareStopParts; ++part) PrepareStopPart(part);
}

void PurgeThenPrepareStop(eng::Node* host) {
  // All in one frame these took up to 2 ms: the caches emptied, the stop's images asked for and
  // the common bursts parsed again. One a frame, each stays well under that.
  host->schedule(
      [next = 0](float) mutable {
        if (next == 0) {
          eng::Director::get().purgeCachedData();
        } else {
          PrepareStopPart(next - 1);
        }
        ++next;
      },
      "PurgeThenPrepareStop", 0, unsigned(kPrepareStopParts));
}

void FinishPreparing() { eng::TextureCache::get().finishPreparing(); }

void BeginScreenImages(const std::string& screen) {
  eng::TextureCache& cache = eng::TextureCache::get();
  // What was prepared for the scenes before and is still not loaded is left to the budget.
  cache.forgetPrepared();
  cache.setUsageTag(ScreenTag(screen));
  PrepareScreensFrom(screen);
}

void BeginScene(eng::Layer* layer, const Handlers& handlers) {
  BeginScreenImages(layer->className());
  // The common bursts' images are decoded in the build (once between purges), not in the frame
  // of a tap.
  ForEachCommonBurst(eng::ParticleSystem::loadAhead);
  InstallListeners(layer, handlers);
  ApplyPhoneLayout(layer);
}

void BeginMiniGame(eng::Layer* layer, const Handlers& handlers, RewardListener listener) {
  Lumadex::hideIconAd();
  if (listener == RewardListener::Clear) Lumadex::removeLumaDexRewardListener();
  BeginScene(layer, handlers);
  eng::TextureCache::get().setUsageTag(StopTag());
  // What the stop loads later in its play (known ahead, or from an earlier visit) decodes on the
  // workers meanwhile.
  PrepareStop();
  // The stop's own bursts, as an earlier visit made them.
  eng::ParticleSystem::loadAheadUsedUnder(StopTag());
  hint::ReserveSpares();
  StartBannerRetry(layer);
}

// ---- press feedback ----
eng::ActionPtr PressBounce() {
  return eng::act::seq(eng::act::scaleTo(0.2, 0.7f), eng::act::elasticOut(eng::act::scaleTo(0.5, 1.0f), 0.3f));
}

eng::ActionPtr PressBounce(int readyOpacity) {
  return eng::act::seq(PressBounce(), eng::act::fadeTo(0, readyOpacity));
}

void RunPressBounce(eng::Node* button) { button->runAction(PressBounce()); }

// ---- buttons ----
bool Hits(const eng::Node* node, eng::Vec2 world) {
  if (!node) return false;
  const eng::Node* parent = node->parent();
  const eng::Vec2 p = parent ? parent->convertToNodeSpace(world) : world;
  return node->boundingBox().containsPoint(p);
}

eng::Vec2 CornerButtonPlace(int column) {
  const float x = column == 0 ? 60.0f : 170.0f;
  if (IsLandscape()) return {x - static_cast<float>(BtnPosI5), 700};
  return {x, 960.0f + static_cast<float>(ToolPosI5)};
}

eng::Vec2 NextButtonPlace(bool landscape) {
  if (landscape) return {960.0f + static_cast<float>(BtnPosI5), 700};
  return {700, 960.0f + static_cast<float>(ToolPosI5)};
}

namespace {
eng::ActionPtr MoreGamesJumpLoop() {
  using namespace eng::act;
  return repeatForever(seq(together(jumpBy(1.0, {0, 0}, 5, 2),
                                    seq(scaleTo(0.3, 0.9f, 1.0f), scaleTo(0.3, 1.0f, 0.9f), scaleTo(0.3, 1.0f))),
                           delay(1.5)));
}
}  // namespace

CornerButtons AddCornerButtons(eng::Node* parent, const std::string& firstImage, MoreGames moreGames) {
  CornerButtons b;
  b.first = Gen.GetSprite(parent, 1.0f, firstImage, CornerButtonPlace(0), kCornerButtonZ);
  b.moreGames = Gen.GetSprite(parent, 1.0f, "UI_MoreGames.png", CornerButtonPlace(1), kCornerButtonZ);
  b.moreGames->runAction(MoreGamesJumpLoop());
  if (moreGames == MoreGames::Parked) b.moreGames->setPosition(kParkPosition);
  return b;
}

void TapMoreGames(eng::Node* moreGames) {
  PlayEffect(kButtonSound);
  RunPressBounce(moreGames);
  Lumadex::showMoreApps();
}

void PushMoreGamesPopup() { eng::Director::get().pushScene(Ad_Popup::createScene()); }

bool TapLevelButton(eng::Node* levelButton) {
  if (levelButton->opacity() != kReady) return false;
  PlayEffect(kButtonSound);
  levelButton->setOpacity(kBusy);
  RunPressBounce(levelButton);
  levelButton->runAction(eng::act::seq(eng::act::delay(0.2), eng::act::call([levelButton] {
                                         PushMoreGamesPopup();
                                         levelButton->setOpacity(kReady);
                                       })));
  return true;
}

void MiniGameBackKey(int keyCode) {
  if (keyCode == eng::kKeyBack) PushMoreGamesPopup();
}

CornerButtons BeginPlainMiniGame(eng::Layer* layer, RewardListener listener) {
  auto buttons = std::make_shared<CornerButtons>();
  Handlers h;
  h.onKeyReleased = MiniGameBackKey;
  h.onTouchBegan = [buttons](eng::Touch* t) {
    if (Hits(buttons->first, t->getLocation())) TapLevelButton(buttons->first);
    return true;
  };
  BeginMiniGame(layer, h, listener);
  *buttons = AddCornerButtons(layer, "UI_Level.png", MoreGames::Parked);
  return *buttons;
}

eng::Sprite* AddNextButton(eng::Node* parent) {
  return Gen.GetSprite(parent, 1.0f, "UI_Next.png", kParkPosition, kCornerButtonZ);
}

MiniGameButtons AddMiniGameButtons(eng::Node* parent) {
  const CornerButtons corner = AddCornerButtons(parent, "UI_Level.png", MoreGames::Parked);
  return {corner.first, corner.moreGames, AddNextButton(parent)};
}

void ShowNextButton(eng::Node* next, double delaySeconds, bool landscape) {
  auto appear = [next, landscape] {
    // The next button leads to the loading screen at once.
    Prepare(ScreenTag("LoadingScreen"));
    next->setPosition(NextButtonPlace(landscape));
    next->setOpacity(kReady);
    next->stopActionByTag(kNextPulseTag);
    eng::ActionPtr pulse = eng::act::repeatForever(PressBounce());
    pulse->setTag(kNextPulseTag);
    next->runAction(std::move(pulse));
  };
  if (delaySeconds <= 0) {
    appear();
    return;
  }
  next->runAction(eng::act::seq(eng::act::delay(delaySeconds), eng::act::call(appear)));
}

bool TapNextButton(eng::Node* scene, eng::Node* next, const std::function<void()>& leaving) {
  if (next->opacity() != kReady) return false;
  scene->unscheduleAllCallbacks();
  PlayEffect(kButtonSound);
  next->setOpacity(kBusy);
  // The pulse gives way to the press.
  next->stopAllActions();
  RunPressBounce(next);
  if (leaving) leaving();
  tour::Advance();
  eng::Director::get().replaceScene(LoadingScreen::createScene(), 0);
  return true;
}

// ---- completion ----
void PlayCompletion(eng::Node* layer, const Completion& c) {
  PlayEffect(eng::randomInt(1, 2) == 2 ? "vac_snd_9.mp3" : "vac_snd_8.mp3");
  PlayEffect("Level Complete particle.mp3");
  for (int i = 1; i <= kCompletionSystems; ++i) {
    auto system = eng::ParticleSystem::create(CompletionParticleFile(i));
    system->setPosition(c.centre);
    layer->addChild(std::move(system), c.particleZ);
  }
  if (c.next) ShowNextButton(c.next, c.nextDelay, c.landscape);
}

}  // namespace scenekit
