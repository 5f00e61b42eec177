/*
 * Defines the state the scenes share and plays sounds at the volume MUSIC gives. The switch is
 * read at the moment of each call, so after MUSIC changes, music already running keeps its volume
 * until SetMusicLevel runs again.
 */
#include "game/shell/globals.h"

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "game/toolkit/generator.h"

int MUSIC = 1;
int musicID = 0;
int LEVEL_NO = 0;
int RSCENENO = 1;
eng::Size WinSize;
eng::Size ResolutionSize;
float Device_Resosultion_Height = 0;
bool iPhone5 = false;
int BtnPosI5 = 0;
int ToolPosI5 = 0;
uint8_t VID_CHECK[kVidCheckCount] = {};
bool LockManage = false;
bool RateUsManage = false;
float StoreiconadX = 0;
float StoreiconadY = 0;
GeneratorClass2 Gen;

namespace {
constexpr const char* kChannelPageKey = "ChannelPageUrl";
constexpr const char* kDefaultChannelPage = "https://channel.playday.example/kids";
}  // namespace

int PlayEffect(const std::string& file) { return eng::AudioEngine::play(file, false, MusicVolume()); }
int PlayEffectLooped(const std::string& file) { return eng::AudioEngine::play(file, true, MusicVolume()); }

// Overwrites musicID, so music still playing from an earlier call is out of SetMusicLevel's reach.
void StartMusic(float level) { musicID = eng::AudioEngine::play("TQD_200621_BGMusic.mp3", true, level * MusicVolume()); }
// With MUSIC at 1 the mini-game level gives 0.2; with MUSIC at 0 any level gives 0.
void SetMusicLevel(float level) { eng::AudioEngine::setVolume(musicID, level * MusicVolume()); }

std::string ChannelPageUrl() { return eng::Settings::get().getString(kChannelPageKey, kDefaultChannelPage); }
void SetChannelPageUrl(const std::string& url) { eng::Settings::get().setString(kChannelPageKey, url); }
bool OpenChannelPage() { return eng::Application::openURL(ChannelPageUrl()); }
