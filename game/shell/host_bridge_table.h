#pragma once
// Every outgoing host operation with the host class, method and signature it calls.
#include <array>

#include "game/shell/host_call.h"

namespace hostbridge {

enum class Op {
  // Lumadex (ad SDK bridge class)
  IconLoaded, InterstitialLoaded, OverlayLoaded, ShowOverlay, MoreApps, RewardVideo, AppOpen,
  BannerTop, BannerBottom, HideBanner, BannerHeight, Interstitial, ShowRectangleBanner,
  HideRectangleBanner, IconAd, AdFree,
  // AdSponsor (host activity)
  AppOpenMethod, RateGame, SponsorFirebaseEvent, SponsorAds, VideoSponsorAds, ShowLevelNo,
  // AdmobManager
  ShowBannerAd, HideBannerAd, ShowRectBannerAd, HideRectBannerAd, ShowInterstitialAd,
  ShowRewardedVideo, ShowRewardedInterstitial, ShowAppOpenAd, GetBannerHeight, TextToSpeech,
  ShareImage, ShowLeaderboard, PrintValue, FirebaseEvent, ShowMoreGames,
  Count
};

struct Row {
  Op op;
  hostcall::Method method;
};

extern const std::array<Row, static_cast<size_t>(Op::Count)> kHostMethods;
const hostcall::Method& methodOf(Op op);

}  // namespace hostbridge
