/*
 * Plays the part of an ad SDK and its host methods on a clock that moves only in advance(). The
 * game finds a method by class, name and signature, then calls it by id; handlers set flags, move
 * load times or put up the single card. advance() runs that card down and pays the reward. touch()
 * asks the gate first, then the card, then the ads, and draw() paints the other way round, so what
 * is on top also gets the touch. Opener failures come back from a waiting thread through a list
 * behind a mutex.
 */
#include "host/simulated_ads.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/render/render_queue.h"
#include "game/shell/host_bridge.h"

// POSIX leaves this declaration to the program; the opener is started with this process's own
// environment.
extern char** environ;

namespace host {

using eng::platform::TouchPhase;
using hostcall::Args;
using hostcall::Value;

namespace {
// JNI-style descriptors: arguments in the parentheses, return type after them, V for none. They
// are compared as plain text, so a lookup must spell them exactly like this.
constexpr const char* kV = "()V";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";

Value yesNo(bool yes) { return Value::ofText(yes ? "YES" : "NO"); }
// A missing argument or one of another kind reads as empty text here and as 0 in intArg, so
// handlers need no checks of their own.
std::string textArg(const Args& a) { return !a.empty() && a[0].kind == Value::Kind::Text ? a[0].text : ""; }
int intArg(const Args& a, size_t i) { return i < a.size() && a[i].kind == Value::Kind::Int ? a[i].i : 0; }

bool isWebAddress(const std::string& url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }

// Hands the address to the desktop's opener without waiting for it; false when there is none.
// An opener that ends in failure (no browser) reports the address to `failed`.
template <class Failed>
bool launchWithDesktop(const std::string& url, std::shared_ptr<Failed> failed) {
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // Returns an error number, 0 on success. The address travels as one argument with no shell
  // between, so characters such as & reach the opener unchanged.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    eng::logWarning("host: no desktop opener for %s", url.c_str());
    return false;
  }
  // Reaped aside, so that an opener that lingers never holds up the frame loop.
  std::thread([pid, url, failed] {
    int status = 0;
    // Only a normal exit with code 0 counts as opened; an opener killed by a signal is reported
    // like one that exits with an error.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // The thread is detached and may outlive the ads object; its own shared_ptr copy keeps the
    // list and mutex alive.
    std::lock_guard<std::mutex> lock(failed->mutex);
    failed->urls.push_back(url);
  }).detach();
  // True means only that the opener started. A later failure arrives through the list.
  return true;
}

const char* cardTitle(SimulatedAds::Card c) {
  switch (c) {
    case SimulatedAds::Card::Interstitial: return "Advertisement";
    case SimulatedAds::Card::AppOpen: return "Advertisement (app-open ad)";
    case SimulatedAds::Card::Overlay: return "Special offer";
    case SimulatedAds::Card::Video: return "Rewarded video";
    case SimulatedAds::Card::MoreApps: return "More games from PlayDay";
    case SimulatedAds::Card::Address: return "Open this address in a browser:";
    case SimulatedAds::Card::None: break;
  }
  return "";
}
}  // namespace

// The clock starts at 0, so the load delays serve directly as the first load times.
SimulatedAds::SimulatedAds(EntryPoints entries, bool noAds, AdTimings timings)
    : entries_(entries),
      noAds_(noAds),
      t_(timings),
      appOpenLoadAt_(timings.appOpenLoad),
      interstitialLoadAt_(timings.interstitialLoad),
      bannerLoadAt_(timings.bannerLoad),
      iconLoadAt_(timings.iconLoad),
      overlayLoadAt_(timings.overlayLoad),
      rewardLoadAt_(timings.rewardLoad),
      launch_([failed = failedOpens_](const std::string& url) { return launchWithDesktop(url, failed); }) {}

const std::vector<SimulatedAds::MethodRow>& SimulatedAds::methodTable() {
  using namespace hostpaths;
  using S = SimulatedAds;
  // A row's place fixes its id (index + 1). Several names share a handler, and because matching
  // minds case, firebaseEvent and FirebaseEvent each need a row.
  static const std::vector<MethodRow> table{
      {kLumadex, "isIconLoaded", kText, &S::iconLoaded},
      {kLumadex, "isLoadinterstitialAd", kText, &S::interstitialLoaded},
      {kLumadex, "isAlertLoaded", kText, &S::overlayLoaded},
      {kLumadex, "ShowAlertAD", kV, &S::showOverlay},
      {kLumadex, "moreApps", kV, &S::moreApps},
      {kLumadex, "RewardVideoAD", kV, &S::rewardVideo},
      {kLumadex, "AppOpenAD", kV, &S::appOpen},
      {kLumadex, "bannerAdTop", kV, &S::bannerTop},
      {kLumadex, "bannerAdBottom", kV, &S::bannerBottom},
      {kLumadex, "hideBanner", kV, &S::hideBanner},
      {kLumadex, "bannerHeight", kText, &S::bannerHeightText},
      {kLumadex, "interstitialAd", kV, &S::interstitial},
      {kLumadex, "showRectangleBanner", "(I)V", &S::showRectangle},
      {kLumadex, "rectangleBannerHide", kV, &S::hideRectangle},
      {kLumadex, "showIconAd", "(IIII)V", &S::iconAd},
      {kLumadex, "isAdFree", kText, &S::adFree},
      {kActivity, "AppOpenMethod", kV, &S::appOpen},
      {kActivity, "Review_Popup", kV, &S::rate},
      {kActivity, "firebaseEvent", kTextArg, &S::analytics},
      {kActivity, "showSponsorAdsMethod", kV, &S::interstitial},
      {kActivity, "showVideoSponsorAdsMethod", kV, &S::rewardVideo},
      {kActivity, "Show_Level_call", "(I)Ljava/lang/String;", &S::levelText},
      {kAdLibrary, "showBannerAd", kV, &S::bannerTop},
      {kAdLibrary, "hideBannerAd", kV, &S::hideBanner},
      {kAdLibrary, "showRectBannerAd", kV, &S::showRectangle},
      {kAdLibrary, "hideRectBannerAd", kV, &S::hideRectangle},
      {kAdLibrary, "showInterstitialAd", kV, &S::interstitial},
      {kAdLibrary, "showRewardedVideo", kV, &S::rewardVideo},
      {kAdLibrary, "showRewardedInterstitial", kV, &S::rewardVideo},
      {kAdLibrary, "showAppOpenAd", kV, &S::appOpen},
      {kAdLibrary, "getBannerHeight", "()I", &S::bannerHeightInt},
      {kAdLibrary, "textToSpeech", kTextArg, &S::speech},
      {kAdLibrary, "showMoreGames", kV, &S::moreApps},
      {kActivity, "shareImage", kTextArg, &S::share},
      {kActivity, "ShowLeaderboard", kV, &S::leaderboard},
      {kActivity, "PrintValue", kTextArg, &S::print},
      {kActivity, "FirebaseEvent", kTextArg, &S::analytics},
  };
  return table;
}

hostcall::MethodId SimulatedAds::findStaticMethod(std::string_view classPath, std::string_view method,
                                                  std::string_view signature) {
  const auto& table = methodTable();
  // Ids start at 1 so that 0 can mean "not found"; callStatic answers none() for 0 and for ids
  // past the table.
  for (size_t i = 0; i < table.size(); ++i)
    if (classPath == table[i].classPath && method == table[i].method && signature == table[i].signature) return i + 1;
  eng::logWarning("host: no method %.*s.%.*s%.*s", int(classPath.size()), classPath.data(), int(method.size()),
                  method.data(), int(signature.size()), signature.data());
  return 0;
}

Value SimulatedAds::callStatic(hostcall::MethodId id, const Args& args) {
  const auto& table = methodTable();
  if (id == 0 || id > table.size()) return Value::none();
  return (this->*table[id - 1].handler)(args);
}

void SimulatedAds::note(const std::string& event) {
  events_.push_back(event);
  eng::logInfo("host: %s", event.c_str());
}

// ---- clock ----
void SimulatedAds::advance(double dt) {
  now_ += dt;
  gate_.advance(dt);
  std::vector<std::string> failed;
  {
    // The list is swapped out under the lock and handled after it, so the waiting thread is held
    // up only for the swap.
    std::lock_guard<std::mutex> lock(failedOpens_->mutex);
    failed.swap(failedOpens_->urls);
  }
  for (const std::string& url : failed) showAddress(url);
  // rewardAnnounced_ limits the entry point to one call per load; closeCard() clears it after a
  // video. With the default timings, a video closed at 12 s is announced again at 15 s.
  if (!noAds_ && !rewardAnnounced_ && now_ >= rewardLoadAt_) {
    rewardAnnounced_ = true;
    note("rewarded video loaded");
    if (entries_.rewardLoaded) entries_.rewardLoaded(nullptr, nullptr);
  }
  if (card_ == Card::None) return;
  cardLeft_ -= dt;
  // The tolerance absorbs rounding from many small subtractions, which could otherwise leave a
  // sliver of time and hold the card one more frame.
  if (cardLeft_ > 1e-9) return;
  // Only a video that ran its full time gets here; Skip goes straight to closeCard(). The card is
  // still up during the entry point, so a request for another video made from inside it is refused
  // instead of being closed just below.
  if (card_ == Card::Video) {
    note("reward earned");
    if (entries_.userEarnedReward) entries_.userEarnedReward(nullptr, nullptr);
  }
  closeCard();
}

void SimulatedAds::showCard(Card c, double seconds) {
  card_ = c;
  cardLeft_ = seconds;
  // The release of the tap that led to this card must not close it; closing needs a new press
  // first.
  cardTouchDown_ = false;
  note(std::string("showing ") + cardTitle(c));
}

void SimulatedAds::closeCard() {
  // A video's reload counts from its closing, watched or skipped. The other ads set their next
  // load time when shown.
  if (card_ == Card::Video) {
    rewardAnnounced_ = false;
    rewardLoadAt_ = now_ + t_.reload;
  }
  card_ = Card::None;
  cardLeft_ = 0;
}

// An installed asker replaces the drawn gate entirely. Otherwise the gate gets the current screen
// size before it asks.
void SimulatedAds::throughGate(const std::string& what, const std::function<void()>& pass) {
  if (askGate_) {
    askGate_(what, pass);
    return;
  }
  gate_.setScreen(design());
  gate_.ask(what, pass);
}

bool SimulatedAds::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    note("refused to open " + url);
    return false;
  }
  // The callback may run long after this returns, so it holds its own copy of the address. The
  // true below means the address was accepted, not that it was opened.
  throughGate("Open " + url, [this, url] {
    note("opening " + url);
    if (!launch_ || !launch_(url)) showAddress(url);
  });
  return true;
}

void SimulatedAds::showAddress(const std::string& url) {
  address_ = url;
  // About 31 years, so in practice only a tap closes this card.
  showCard(Card::Address, 1e9);
}

// ---- touches ----
bool SimulatedAds::touch(TouchPhase phase, eng::Vec2 p) {
  if (gate_.isOpen()) return gate_.touch(phase, p);
  if (card_ != Card::None) {
    if (phase == TouchPhase::Began) cardTouchDown_ = true;
    // Closing takes a press and a release, both while the card is up. For a video only the release
    // point is tested against Skip, and other taps are swallowed.
    if (phase == TouchPhase::Ended && cardTouchDown_) {
      if (card_ == Card::Video) {
        if (skipButton().containsPoint(p)) {
          note("rewarded video skipped");
          closeCard();
        }
      } else {
        closeCard();
      }
    }
    return true;
  }
  // Ads on screen keep the touches that land on them; a tap opens the advertiser's page.
  const bool onAd = (topBannerShown() && topBannerRect().containsPoint(p)) ||
                    (bottomBannerShown() && bottomBannerRect().containsPoint(p)) ||
                    (rectangleBannerShown() && rectangleBannerRect().containsPoint(p)) ||
                    (loaded(iconLoadAt_) && iconDesignRect().containsPoint(p));
  if (!onAd) return false;
  // Asking on the press alone keeps one tap from asking again on its move or release; those phases
  // are still kept from the game.
  if (phase == TouchPhase::Began) throughGate("Open the advertiser's page", [this] { note("ad link opened"); });
  return true;
}

// ---- geometry ----
eng::Size SimulatedAds::design() const { return eng::Director::get().visibleSize(); }

float SimulatedAds::designPerPixelY() const {
  // Turns screen pixels into design units: at a scale of 1.5 a 90 pixel banner is 60 units high. A
  // scale that is not positive counts as 1.
  const float s = eng::Director::get().view().scaleY();
  return s > 0 ? 1.0f / s : 1.0f;
}

eng::Rect SimulatedAds::topBannerRect() const {
  const eng::Size d = design();
  const float h = static_cast<float>(t_.bannerPixels) * designPerPixelY();
  // Design y grows upwards: on a screen 720 high, a 60 unit banner starts at y 660.
  return {0, d.height - h, d.width, h};
}

eng::Rect SimulatedAds::bottomBannerRect() const {
  return {0, 0, design().width, static_cast<float>(t_.bannerPixels) * designPerPixelY()};
}

eng::Rect SimulatedAds::rectangleBannerRect() const {
  constexpr float kWidth = 300, kHeight = 250;
  // Kept clear of the column of tabs that stands in from a landscape screen's right edge.
  constexpr float kEdgeTabs = 130;
  const eng::Size d = design();
  if (rectPosition_ == kRectangleAboveQuestion) {
    // The more-games pop-up asks its question near the bottom and has its buttons along the right
    // edge (landscape) or along the bottom (portrait): the ad goes in the middle above them.
    const float free = d.width > d.height ? d.width - kEdgeTabs : d.width;
    // On 1280x720, 1150 units are free, giving x 425 and y 307; on 720x1280 the full width counts,
    // giving x 210 and y 643.
    return {free * 0.5f - kWidth * 0.5f, d.height * 0.6f - kHeight * 0.5f, kWidth, kHeight};
  }
  return {d.width * 0.5f - kWidth * 0.5f, 40, kWidth, kHeight};
}

eng::Rect SimulatedAds::iconDesignRect() const {
  if (iconPixels_.size.width <= 0 || iconPixels_.size.height <= 0) return {};
  const eng::View& v = eng::Director::get().view();
  const eng::Vec2 topLeft = v.windowToDesign(iconPixels_.origin);
  const eng::Vec2 bottomRight =
      v.windowToDesign({iconPixels_.maxX(), iconPixels_.origin.y + iconPixels_.size.height});
  // Window y grows downwards and design y upwards, so the lower corner supplies the origin and the
  // height is top minus bottom.
  return {topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y};
}

// Used by both touch() and draw(), so the painted button and the tappable area stay the same.
eng::Rect SimulatedAds::skipButton() const {
  const eng::Size d = design();
  return {d.width - 190, d.height - 100, 160, 70};
}

// ---- drawing ----
void SimulatedAds::draw(eng::RenderQueue& q) {
  const eng::Size d = design();
  const eng::Color4B ink{255, 255, 255, 255};
  auto strip = [&](const eng::Rect& r, const char* text) {
    // The text is half the strip's height, at most 28: a 40 unit strip gets 20, a 60 unit strip
    // 28.
    paint_.fill(q, r, {30, 30, 40, 235});
    paint_.frame(q, r, 2, {250, 200, 40, 255});
    paint_.text(q, text, {r.midX(), r.midY()}, std::min(28.0f, r.size.height * 0.5f), ink);
  };
  if (topBannerShown()) strip(topBannerRect(), "Banner ad");
  if (bottomBannerShown()) strip(bottomBannerRect(), "Banner ad");
  if (rectangleBannerShown()) strip(rectangleBannerRect(), "Rectangle ad");
  if (loaded(iconLoadAt_) && iconDesignRect().size.width > 0) strip(iconDesignRect(), "Ad");

  if (card_ != Card::None) {
    paint_.fill(q, {0, 0, d.width, d.height}, {20, 24, 48, 245});
    paint_.text(q, cardTitle(card_), {d.width * 0.5f, d.height * 0.6f}, 48, ink);
    char line[64];
    if (card_ == Card::Video) {
      // Rounds up, so 4.2 s left reads 5 and the count shows 1 until the last moment.
      std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(cardLeft_ + 0.999));
      const eng::Rect skip = skipButton();
      paint_.fill(q, skip, {200, 60, 60, 255});
      paint_.text(q, "Skip", {skip.midX(), skip.midY()}, 28, ink);
    } else {
      std::snprintf(line, sizeof line, "Tap to close");
    }
    // address_ keeps its text after the card closes, hence the check on the card's kind.
    if (card_ == Card::Address) paint_.text(q, address_, {d.width * 0.5f, d.height * 0.5f}, 30, {250, 200, 40, 255});
    paint_.text(q, line, {d.width * 0.5f, d.height * 0.4f}, 30, ink);
  }
  gate_.draw(q, paint_, d);
}

// ---- host methods ----
Value SimulatedAds::iconLoaded(const Args&) { return yesNo(loaded(iconLoadAt_)); }
Value SimulatedAds::interstitialLoaded(const Args&) { return yesNo(loaded(interstitialLoadAt_)); }
Value SimulatedAds::overlayLoaded(const Args&) { return yesNo(loaded(overlayLoadAt_)); }
// With no-ads set this is the one query that says YES, while the loaded queries say NO.
Value SimulatedAds::adFree(const Args&) { return yesNo(noAds_); }

Value SimulatedAds::showOverlay(const Args&) {
  if (loaded(overlayLoadAt_) && card_ == Card::None) {
    showCard(Card::Overlay, t_.cardSeconds);
    // Counted from showing: with the defaults, a card that runs its full 2 s is followed by the
    // next ad 1 s later.
    overlayLoadAt_ = now_ + t_.reload;
  }
  return {};
}

Value SimulatedAds::moreApps(const Args&) {
  throughGate("Open the more-games page", [this] { showCard(Card::MoreApps, 1e9); });
  return {};
}

Value SimulatedAds::rewardVideo(const Args&) {
  // The load time stays as it is here; closeCard() moves it on.
  if (loaded(rewardLoadAt_) && card_ == Card::None) showCard(Card::Video, t_.videoSeconds);
  else note("no rewarded video to show");
  return {};
}

Value SimulatedAds::appOpen(const Args&) {
  if (loaded(appOpenLoadAt_) && card_ == Card::None) {
    showCard(Card::AppOpen, t_.cardSeconds);
    appOpenLoadAt_ = now_ + t_.reload;
  }
  return {};
}

Value SimulatedAds::interstitial(const Args&) {
  if (loaded(interstitialLoadAt_) && card_ == Card::None) {
    showCard(Card::Interstitial, t_.cardSeconds);
    interstitialLoadAt_ = now_ + t_.reload;
  }
  return {};
}

Value SimulatedAds::bannerTop(const Args&) {
  // Only a wish: a banner asked for before its load time appears once that time comes. Top and
  // bottom are separate flags, and hideBanner() clears both.
  bannerTop_ = true;
  return {};
}
Value SimulatedAds::bannerBottom(const Args&) {
  bannerBottom_ = true;
  return {};
}
Value SimulatedAds::hideBanner(const Args&) {
  bannerTop_ = bannerBottom_ = false;
  return {};
}
Value SimulatedAds::bannerHeightText(const Args&) {
  // 0 until the banner has loaded, and for good with no-ads set.
  return Value::ofText(std::to_string(loaded(bannerLoadAt_) ? t_.bannerPixels : 0));
}
Value SimulatedAds::bannerHeightInt(const Args&) { return Value::ofInt(loaded(bannerLoadAt_) ? t_.bannerPixels : 0); }
Value SimulatedAds::showRectangle(const Args& a) {
  rectBanner_ = true;
  // showRectBannerAd has no argument in its signature; a call without one gives 0, the bottom
  // middle place.
  rectPosition_ = intArg(a, 0);
  note("rectangle banner at position " + std::to_string(rectPosition_));
  return {};
}
Value SimulatedAds::hideRectangle(const Args&) {
  rectBanner_ = false;
  return {};
}
Value SimulatedAds::iconAd(const Args& a) {
  // Kept in window pixels and converted at each use, so the icon follows a change of view. A zero
  // width or height hides it.
  iconPixels_ = {static_cast<float>(intArg(a, 0)), static_cast<float>(intArg(a, 1)), static_cast<float>(intArg(a, 2)),
                 static_cast<float>(intArg(a, 3))};
  return {};
}
Value SimulatedAds::rate(const Args&) {
  throughGate("Rate this game", [this] { note("rating page opened"); });
  return {};
}
Value SimulatedAds::analytics(const Args& a) {
  note("analytics event " + textArg(a));
  return {};
}
Value SimulatedAds::levelText(const Args& a) { return Value::ofText("Level " + std::to_string(intArg(a, 0))); }
Value SimulatedAds::share(const Args& a) {
  note("share image " + textArg(a));
  return {};
}
Value SimulatedAds::speech(const Args& a) {
  note("speak \"" + textArg(a) + "\"");
  return {};
}
Value SimulatedAds::leaderboard(const Args&) {
  note("leaderboard");
  return {};
}
Value SimulatedAds::print(const Args& a) {
  note("print " + textArg(a));
  return {};
}

}  // namespace host
