#pragma once
// A headless game with the scripted host installed, a recording audio backend and the shared
// globals back at their start values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/platform/headless_audio.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "host/scripted_host.h"

namespace testing_shell {

inline host::EntryPoints linkedEntryPoints() {
  host::EntryPoints e;
  e.rewardLoaded = Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded;
  e.rewardFailedToLoad = Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardAdFailedToLoad;
  e.userEarnedReward = Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward;
  e.rewardCompleted = Java_com_kelvarra_adlibrary_AdMobManager_rewardCompleted;
  e.rewardClosed = Java_com_kelvarra_adlibrary_AdMobManager_rewardClosed;
  return e;
}

// Every global of the game back at its start value. Runs before and after every game test (see
// reset_each_test.cpp), so no test sees what an earlier one left; fixtures then set what they need.
inline void resetGlobals() {
  MUSIC = 1;
  musicID = 0;
  LEVEL_NO = 0;
  RSCENENO = 1;
  WinSize = {};
  ResolutionSize = {};
  Device_Resosultion_Height = 0;
  iPhone5 = false;
  BtnPosI5 = 0;
  ToolPosI5 = 0;
  std::memset(VID_CHECK, 0, sizeof VID_CHECK);
  LockManage = false;
  RateUsManage = false;
  StoreiconadX = 0;
  StoreiconadY = 0;
  lumaDexRewardListener = nullptr;
}

class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(eng::Size frame = {1024, 768}) : runtime_(frame), host_(linkedEntryPoints()) {}

  void SetUp() override {
    resetGlobals();
    eng::Files::setAssetRoot(PLAYDAY_ASSET_DIR);
    eng::seedRandom(7);
    installAudio();
    hostcall::install(&host_);
    eng::Application::setTargetPlatform(eng::Platform::Linux);
  }
  void TearDown() override {
    eng::Director::get().reset();
    hostcall::install(nullptr);
    eng::AudioEngine::end();
    resetGlobals();
  }

  // A fresh recording backend (the application's destructor shuts the previous one down).
  void installAudio() {
    auto audio = std::make_unique<eng::HeadlessAudioBackend>();
    audio_ = audio.get();
    eng::AudioEngine::setBackend(std::move(audio));
  }

  // Files of the "play" calls so far, in order.
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const eng::AudioCall& c : audio_->calls())
      if (c.op == "play") out.push_back(c.file);
    return out;
  }
  size_t timesPlayed(const std::string& file) const {
    const auto p = played();
    return static_cast<size_t>(std::count(p.begin(), p.end(), file));
  }

  // A running scene with one plain layer to put nodes on.
  eng::Layer* runLayer() {
    auto scene = eng::Scene::create();
    eng::Layer* layer = scene->addChild(eng::Layer::create());
    eng::Director::get().runWithScene(std::move(scene));
    runtime_.step();
    return layer;
  }

  eng::HeadlessRuntime runtime_;
  host::ScriptedHost host_;
  eng::HeadlessAudioBackend* audio_ = nullptr;
};

}  // namespace testing_shell
