/*
 * Turns the game's requests for ads, sharing and event logging into static method calls on the
 * host, and brings the host's rewarded-video events back. A request names an Op; methodOf finds
 * its class, method and signature in kHostMethods, and run hands these to hostcall::call. With no
 * host installed or no such method the result is an empty Value, which reads as no, 0 or empty
 * text. Events travel the other way, through onMainThread to lumaDexRewardListener.
 */
#include "game/shell/host_bridge.h"

#include <utility>

#include "engine/core/director.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge_table.h"
#include "game/shell/scene_kit.h"

using hostcall::Value;

// A plain pointer, so whoever registers must clear it before being destroyed. It is null whenever
// nobody is registered, which is why the event handlers test it.
LumaDexRewardListener* lumaDexRewardListener = nullptr;

namespace hostbridge {

namespace {
using namespace hostpaths;
constexpr const char* kVoid = "()V";
constexpr const char* kText = "()Ljava/lang/String;";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";
}  // namespace

// Rows are found by their op, so their order is free, but each Op needs one: a table with too few
// rows still compiles, and the forgotten Op then gets kNone. The activity's firebaseEvent and
// FirebaseEvent are separate methods that differ only in the capital letter.
const std::array<Row, static_cast<size_t>(Op::Count)> kHostMethods{{
    {Op::IconLoaded, {kLumadex, "isIconLoaded", kText}},
    {Op::InterstitialLoaded, {kLumadex, "isLoadinterstitialAd", kText}},
    {Op::OverlayLoaded, {kLumadex, "isAlertLoaded", kText}},
    {Op::ShowOverlay, {kLumadex, "ShowAlertAD", kVoid}},
    {Op::MoreApps, {kLumadex, "moreApps", kVoid}},
    {Op::RewardVideo, {kLumadex, "RewardVideoAD", kVoid}},
    {Op::AppOpen, {kLumadex, "AppOpenAD", kVoid}},
    {Op::BannerTop, {kLumadex, "bannerAdTop", kVoid}},
    {Op::BannerBottom, {kLumadex, "bannerAdBottom", kVoid}},
    {Op::HideBanner, {kLumadex, "hideBanner", kVoid}},
    {Op::BannerHeight, {kLumadex, "bannerHeight", kText}},
    {Op::Interstitial, {kLumadex, "interstitialAd", kVoid}},
    {Op::ShowRectangleBanner, {kLumadex, "showRectangleBanner", "(I)V"}},
    {Op::HideRectangleBanner, {kLumadex, "rectangleBannerHide", kVoid}},
    {Op::IconAd, {kLumadex, "showIconAd", "(IIII)V"}},
    {Op::AdFree, {kLumadex, "isAdFree", kText}},
    {Op::AppOpenMethod, {kActivity, "AppOpenMethod", kVoid}},
    {Op::RateGame, {kActivity, "Review_Popup", kVoid}},
    {Op::SponsorFirebaseEvent, {kActivity, "firebaseEvent", kTextArg}},
    {Op::SponsorAds, {kActivity, "showSponsorAdsMethod", kVoid}},
    {Op::VideoSponsorAds, {kActivity, "showVideoSponsorAdsMethod", kVoid}},
    {Op::ShowLevelNo, {kActivity, "Show_Level_call", "(I)Ljava/lang/String;"}},
    {Op::ShowBannerAd, {kAdLibrary, "showBannerAd", kVoid}},
    {Op::HideBannerAd, {kAdLibrary, "hideBannerAd", kVoid}},
    {Op::ShowRectBannerAd, {kAdLibrary, "showRectBannerAd", kVoid}},
    {Op::HideRectBannerAd, {kAdLibrary, "hideRectBannerAd", kVoid}},
    {Op::ShowInterstitialAd, {kAdLibrary, "showInterstitialAd", kVoid}},
    {Op::ShowRewardedVideo, {kAdLibrary, "showRewardedVideo", kVoid}},
    {Op::ShowRewardedInterstitial, {kAdLibrary, "showRewardedInterstitial", kVoid}},
    {Op::ShowAppOpenAd, {kAdLibrary, "showAppOpenAd", kVoid}},
    {Op::GetBannerHeight, {kAdLibrary, "getBannerHeight", "()I"}},
    {Op::TextToSpeech, {kAdLibrary, "textToSpeech", kTextArg}},
    {Op::ShareImage, {kActivity, "shareImage", kTextArg}},
    {Op::ShowLeaderboard, {kActivity, "ShowLeaderboard", kVoid}},
    {Op::PrintValue, {kActivity, "PrintValue", kTextArg}},
    {Op::FirebaseEvent, {kActivity, "FirebaseEvent", kTextArg}},
    {Op::ShowMoreGames, {kAdLibrary, "showMoreGames", kVoid}},
}};

const hostcall::Method& methodOf(Op op) {
  for (const Row& row : kHostMethods)
    if (row.op == op) return row.method;
  // Static because a reference to it is returned; its pointers are not null because hostcall::call
  // converts them to string views.
  static constexpr hostcall::Method kNone{"", "", ""};
  return kNone;
}

}  // namespace hostbridge

namespace {
using hostbridge::Op;

Value run(Op op, hostcall::Args args = {}) { return hostcall::call(hostbridge::methodOf(op), args); }
Value runText(Op op, const std::string& text) { return run(op, {Value::ofText(text)}); }
// Only the exact text "YES" counts, so a missing host, a missing method and an answer of "yes" all
// read as false.
bool ask(Op op) { return hostcall::isYes(run(op)); }

void sendIconRect(const Lumadex::ScreenRect& r) {
  run(Op::IconAd, {Value::ofInt(r.left), Value::ofInt(r.top), Value::ofInt(r.width), Value::ofInt(r.height)});
}
}  // namespace

// ---- Lumadex ----
bool Lumadex::isIconADLoaded() { return ask(Op::IconLoaded); }
bool Lumadex::isInterstitalADLoaded() { return ask(Op::InterstitialLoaded); }
bool Lumadex::isOverlayADLoaded() { return ask(Op::OverlayLoaded); }
bool Lumadex::isAdFree() { return ask(Op::AdFree); }
void Lumadex::ShowOverlayAD() { run(Op::ShowOverlay); }
void Lumadex::showMoreApps() { run(Op::MoreApps); }
void Lumadex::showRewardAds() { run(Op::RewardVideo); }
void Lumadex::showAppOpenAD() { run(Op::AppOpen); }
void Lumadex::showBannerAdsTop() { run(Op::BannerTop); }
void Lumadex::showBannerAdsBottom() { run(Op::BannerBottom); }
void Lumadex::hideBannerAds() { run(Op::HideBanner); }
// This height arrives as text, while AdmobManager::GetBannerHeight asks for an int; toInt takes
// either, so "120" and 120 both give 120.
int Lumadex::getBannerHeight() { return hostcall::toInt(run(Op::BannerHeight)); }
void Lumadex::showInterstitialAds() { run(Op::Interstitial); }
void Lumadex::showRectangleBanner(int position) { run(Op::ShowRectangleBanner, {Value::ofInt(position)}); }
void Lumadex::hideRectangleBanner() { run(Op::HideRectangleBanner); }
void Lumadex::showIconAd(float x, float y, float width, float height) { sendIconRect(iconRect(x, y, width, height)); }
// Hiding uses the same host method with a box of zero width and height. Left and top are still the
// window position of design point (0, 0), so they need not be zero.
void Lumadex::hideIconAd() { sendIconRect(iconRect(0, 0, 0, 0)); }
void Lumadex::setLumaDexRewardListener(LumaDexRewardListener* listener) { lumaDexRewardListener = listener; }
void Lumadex::removeLumaDexRewardListener() { lumaDexRewardListener = nullptr; }

Lumadex::ScreenRect Lumadex::iconRect(float x, float y, float width, float height) {
  // The box of a centre-anchored widget of that size at (x, y), in window pixels from the top-left.
  const eng::View& view = eng::Director::get().view();
  // Design y grows upward, so the top edge is y plus half the height: a 100 by 100 box centred on
  // (500, 700) converts the point (450, 750).
  const eng::Vec2 topLeft = view.designToWindow({x - width * 0.5f, y + height * 0.5f});
  // Width and height are lengths, so they take only the view's scale. At a scale of 1.40625, 100
  // design units make 140.625 pixels, which the cast cuts to 140.
  return {static_cast<int>(topLeft.x), static_cast<int>(topLeft.y), static_cast<int>(width * view.scaleX()),
          static_cast<int>(height * view.scaleY())};
}

// ---- AdSponsor ----
std::unique_ptr<eng::Scene> AdSponsor::createScene() { return scenekit::CreateScene<AdSponsor>(); }
bool AdSponsor::init() { return eng::Layer::init(); }
void AdSponsor::AppOpenMethod() { run(Op::AppOpenMethod); }
void AdSponsor::RateGame() { run(Op::RateGame); }
void AdSponsor::setFirebaseEvent(const std::string& name) { runText(Op::SponsorFirebaseEvent, name); }
void AdSponsor::showSponsorAds() { run(Op::SponsorAds); }
void AdSponsor::showVideoSponsorAds() { run(Op::VideoSponsorAds); }
std::string AdSponsor::Show_Level_No(int level) {
  const Value v = run(Op::ShowLevelNo, {Value::ofInt(level)});
  // An answer that is not text, including the empty Value of a failed look-up, becomes an empty
  // string.
  return v.kind == Value::Kind::Text ? v.text : std::string();
}

// ---- AdmobManager ----
void AdmobManager::ShowBannerAd() { run(Op::ShowBannerAd); }
void AdmobManager::HideBannerAd() { run(Op::HideBannerAd); }
void AdmobManager::ShowRectBannerAd() { run(Op::ShowRectBannerAd); }
void AdmobManager::HideRectBannerAd() { run(Op::HideRectBannerAd); }
void AdmobManager::ShowInterstitialAd() { run(Op::ShowInterstitialAd); }
void AdmobManager::ShowRewardedVideo() { run(Op::ShowRewardedVideo); }
void AdmobManager::ShowRewardedInterstitial() { run(Op::ShowRewardedInterstitial); }
void AdmobManager::ShowAppOpenAd() { run(Op::ShowAppOpenAd); }
int AdmobManager::GetBannerHeight() { return hostcall::toInt(run(Op::GetBannerHeight)); }
void AdmobManager::TextToSpeech(const std::string& text) { runText(Op::TextToSpeech, text); }
void AdmobManager::ShareImage(const std::string& path) { runText(Op::ShareImage, path); }
void AdmobManager::KVA_ShowBoard() { run(Op::ShowLeaderboard); }
void AdmobManager::PrintValue(const std::string& text) { runText(Op::PrintValue, text); }
void AdmobManager::FirebaseEvent(const std::string& name) { runText(Op::FirebaseEvent, name); }
void AdmobManager::ShowMoreGames() {
  run(Op::ShowMoreGames);
  FirebaseEvent("kva_more_game");
}

// ---- entry points: handed over to the main thread ----
namespace {
template <class F>
void onMainThread(F f) {
  // The lambdas capture nothing and read the listener when they run, not when the host calls, so a
  // listener cleared in between is not called.
  eng::Director::get().runOnMainThread(std::move(f));
}
}  // namespace

extern "C" {
// The name follows the JNI pattern of package, class and method joined by underscores; the host
// finds the function by it, so it can't be renamed on this side alone.
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded(void*, void*) {
  onMainThread([] {
    // Set before the listener is told, so that a badge refresh made from its callback already
    // counts a video as available.
    LockManage = true;
    if (lumaDexRewardListener) lumaDexRewardListener->onRewardAdLoaded();
  });
}
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardAdFailedToLoad(void*, void*) {
  onMainThread([] {
    if (lumaDexRewardListener) lumaDexRewardListener->onRewardAdFailedToLoad();
  });
}
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(void*, void*) {
  onMainThread([] {
    if (lumaDexRewardListener) lumaDexRewardListener->onUserEarnedReward();
  });
}
void Java_com_kelvarra_adlibrary_AdMobManager_rewardCompleted(void*, void*) {}
void Java_com_kelvarra_adlibrary_AdMobManager_rewardClosed(void*, void*) {}
}
