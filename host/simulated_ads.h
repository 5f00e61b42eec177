#pragma once
// The desktop host's simulated ad SDK and host methods, as a real SDK looks from the game:
// ads "load" a few seconds after start, interstitials, app-open and overlay ads show a card that
// closes after about 2 s or on a tap, banners are strips of a fixed height in screen pixels, the
// rewarded video counts down and then calls the earned-reward entry point (or is skipped without
// a reward). Everything that leaves the game goes through the parental gate. With no-ads set,
// nothing ever reports loaded.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "game/shell/host_call.h"
#include "host/game_module.h"
#include "host/overlay_paint.h"
#include "host/parental_gate.h"

namespace eng {
class RenderQueue;
}

namespace host {

struct AdTimings {
  double appOpenLoad = 1.5;
  double interstitialLoad = 3.0;
  double bannerLoad = 4.0;
  double iconLoad = 3.0;
  double overlayLoad = 3.0;
  double rewardLoad = 5.0;
  // After an ad was shown the next one loads this much later.
  double reload = 3.0;
  double cardSeconds = 2.0;
  double videoSeconds = 5.0;
  int bannerPixels = 90;
};

class SimulatedAds : public hostcall::HostCalls {
 public:
  enum class Card { None, Interstitial, AppOpen, Overlay, Video, MoreApps, Address };

  SimulatedAds(EntryPoints entries, bool noAds, AdTimings timings = {});

  hostcall::MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                      std::string_view signature) override;
  hostcall::Value callStatic(hostcall::MethodId method, const hostcall::Args& args) override;

  // Host clock (the frame loop's steps).
  void advance(double dt);
  // Touches that land on an ad (or any touch while a card or the gate is open) are the host's.
  bool touch(eng::platform::TouchPhase phase, eng::Vec2 design);
  void draw(eng::RenderQueue& queue);

  // Opens an address after the parental gate, only when it is http or https.
  bool openUrl(const std::string& url);
  // How the host opens an address once the gate is passed: true when an opener took it (default:
  // the desktop's opener). An address nothing could open is shown on screen instead.
  using UrlLauncher = std::function<bool(const std::string&)>;
  void setUrlLauncher(UrlLauncher launch) { launch_ = std::move(launch); }
  // How the host asks a grown-up before something leaves the game: `pass` runs once the gate is
  // passed (default: the gate drawn over the game; the page shows one of its own).
  using GateAsker = std::function<void(const std::string& what, std::function<void()> pass)>;
  void setGateAsker(GateAsker ask) { askGate_ = std::move(ask); }
  // A card with the address, for a grown-up to type into a browser; closes on a tap.
  void showAddress(const std::string& url);
  const std::string& shownAddress() const { return address_; }

  // ---- state, for tests and traces ----
  Card card() const { return card_; }
  double cardLeft() const { return cardLeft_; }
  bool topBannerShown() const { return bannerTop_ && loaded(bannerLoadAt_); }
  bool bottomBannerShown() const { return bannerBottom_ && loaded(bannerLoadAt_); }
  bool rectangleBannerShown() const { return rectBanner_ && loaded(bannerLoadAt_); }
  // The icon ad's rectangle in screen pixels (left, top, width, height); empty when hidden.
  eng::Rect iconRect() const { return iconPixels_; }
  ParentalGate& gate() { return gate_; }
  const std::vector<std::string>& events() const { return events_; }
  double now() const { return now_; }

  // Screen rectangles of the ads in design coordinates.
  eng::Rect skipButton() const;
  eng::Rect topBannerRect() const;
  eng::Rect bottomBannerRect() const;
  // The rectangle banner's place depends on the position code it was shown with: 1 (the
  // more-games pop-up) keeps it off the pop-up's question and buttons; others: bottom middle.
  eng::Rect rectangleBannerRect() const;
  static constexpr int kRectangleAboveQuestion = 1;
  eng::Rect iconDesignRect() const;

 private:
  using Handler = hostcall::Value (SimulatedAds::*)(const hostcall::Args&);
  struct MethodRow {
    const char* classPath;
    const char* method;
    const char* signature;
    Handler handler;
  };
  static const std::vector<MethodRow>& methodTable();

  bool loaded(double at) const { return !noAds_ && now_ >= at; }
  void note(const std::string& event);
  void showCard(Card c, double seconds);
  void closeCard();
  void throughGate(const std::string& what, const std::function<void()>& pass);
  float designPerPixelY() const;
  eng::Size design() const;

  // ---- host methods ----
  hostcall::Value iconLoaded(const hostcall::Args&);
  hostcall::Value interstitialLoaded(const hostcall::Args&);
  hostcall::Value overlayLoaded(const hostcall::Args&);
  hostcall::Value adFree(const hostcall::Args&);
  hostcall::Value showOverlay(const hostcall::Args&);
  hostcall::Value moreApps(const hostcall::Args&);
  hostcall::Value rewardVideo(const hostcall::Args&);
  hostcall::Value appOpen(const hostcall::Args&);
  hostcall::Value bannerTop(const hostcall::Args&);
  hostcall::Value bannerBottom(const hostcall::Args&);
  hostcall::Value hideBanner(const hostcall::Args&);
  hostcall::Value bannerHeightText(const hostcall::Args&);
  hostcall::Value bannerHeightInt(const hostcall::Args&);
  hostcall::Value interstitial(const hostcall::Args&);
  hostcall::Value showRectangle(const hostcall::Args&);
  hostcall::Value hideRectangle(const hostcall::Args&);
  hostcall::Value iconAd(const hostcall::Args&);
  hostcall::Value rate(const hostcall::Args&);
  hostcall::Value analytics(const hostcall::Args&);
  hostcall::Value levelText(const hostcall::Args&);
  hostcall::Value share(const hostcall::Args&);
  hostcall::Value speech(const hostcall::Args&);
  hostcall::Value leaderboard(const hostcall::Args&);
  hostcall::Value print(const hostcall::Args&);

  EntryPoints entries_;
  bool noAds_;
  AdTimings t_;
  double now_ = 0;
  double appOpenLoadAt_, interstitialLoadAt_, bannerLoadAt_, iconLoadAt_, overlayLoadAt_, rewardLoadAt_;
  bool rewardAnnounced_ = false;
  bool bannerTop_ = false, bannerBottom_ = false, rectBanner_ = false;
  int rectPosition_ = 0;
  eng::Rect iconPixels_;
  Card card_ = Card::None;
  double cardLeft_ = 0;
  bool cardTouchDown_ = false;
  ParentalGate gate_;
  OverlayPainter paint_;
  std::vector<std::string> events_;
  // Addresses the desktop's opener gave up on, reported from the thread that waits for it
  // (before launch_, which refers to it).
  struct FailedOpens {
    std::mutex mutex;
    std::vector<std::string> urls;
  };
  std::shared_ptr<FailedOpens> failedOpens_ = std::make_shared<FailedOpens>();
  UrlLauncher launch_;
  GateAsker askGate_;
  std::string address_;  // of the address card
};

}  // namespace host
