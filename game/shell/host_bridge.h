#pragma once
// What the game asks of the host application and what the host tells the game. Every operation
// is one static method of a host class, reached through the host-call interface (host_call.h).
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "game/shell/host_call.h"

namespace hostpaths {
// Ad SDK bridge class of the host.
inline constexpr const char* kLumadex = "com/sdk/lumadex/LumaDexBridge";
// The host's own ad library.
inline constexpr const char* kAdLibrary = "com/kelvarra/adlibrary/KVAADS";
// The host application's main activity.
inline constexpr const char* kActivity = "com/playday/app/PlayDayActivity";
}  // namespace hostpaths

// Told by the host about rewarded videos. Scenes that lock items behind a video implement it.
class LumaDexRewardListener {
 public:
  virtual void onRewardAdLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;

 protected:
  ~LumaDexRewardListener() = default;
};

// The current listener (not owned); the scene that registered it clears it.
extern LumaDexRewardListener* lumaDexRewardListener;

// The ad SDK's bridge.
class Lumadex {
 public:
  static bool isIconADLoaded();
  static bool isInterstitalADLoaded();
  static bool isOverlayADLoaded();
  // True when the host has no ads at all (an ad-free build); a host without the method has ads.
  static bool isAdFree();
  static void ShowOverlayAD();
  static void showMoreApps();
  static void showRewardAds();
  static void showAppOpenAD();
  static void showBannerAdsTop();
  static void showBannerAdsBottom();
  static void hideBannerAds();
  // Banner height in screen pixels; 0 when there is none.
  static int getBannerHeight();
  static void showInterstitialAds();
  static void showRectangleBanner(int position);
  static void hideRectangleBanner();
  // The design-space square of the given size centred on (x, y), passed in screen pixels.
  static void showIconAd(float x, float y, float width, float height);
  static void hideIconAd();
  static void setLumaDexRewardListener(LumaDexRewardListener* listener);
  static void removeLumaDexRewardListener();

  // Screen rectangle (left, top, width, height; origin top-left, pixels) of a design-space box
  // of the given size centred on (x, y), truncated toward zero.
  struct ScreenRect {
    int left, top, width, height;
    bool operator==(const ScreenRect&) const = default;
  };
  static ScreenRect iconRect(float x, float y, float width, float height);
};

// Calls on the host activity. Also a layer with the usual factory (never shown).
class AdSponsor : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "AdSponsor"; }
  bool init() override;

  static void AppOpenMethod();
  static void RateGame();
  static void setFirebaseEvent(const std::string& name);
  static void showSponsorAds();
  static void showVideoSponsorAds();
  static std::string Show_Level_No(int level);
};

// Calls on the host's own ad library and activity.
class AdmobManager {
 public:
  static void ShowBannerAd();
  static void HideBannerAd();
  static void ShowRectBannerAd();
  static void HideRectBannerAd();
  static void ShowInterstitialAd();
  static void ShowRewardedVideo();
  static void ShowRewardedInterstitial();
  static void ShowAppOpenAd();
  static int GetBannerHeight();
  static void TextToSpeech(const std::string& text);
  static void ShareImage(const std::string& path);
  static void KVA_ShowBoard();
  static void PrintValue(const std::string& text);
  static void FirebaseEvent(const std::string& name);
  static void ShowMoreGames();
};

// Entry points the host calls for rewarded-video events. They may be called on any thread: each
// hands its work over to the engine's main thread (run at the start of the next frame), so the
// listener never races the scene graph. The two arguments (host environment, calling class) are
// not used.
extern "C" {
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded(void* env, void* cls);
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardAdFailedToLoad(void* env, void* cls);
void Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(void* env, void* cls);
void Java_com_kelvarra_adlibrary_AdMobManager_rewardCompleted(void* env, void* cls);
void Java_com_kelvarra_adlibrary_AdMobManager_rewardClosed(void* env, void* cls);
}
