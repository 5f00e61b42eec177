#pragma once
// The state the scenes share: plain globals owned by the game module, alive for the whole run.
// Only the stored settings survive a restart.
#include <cstdint>
#include <string>

#include "engine/core/math.h"

class GeneratorClass2;

// Sound switch: 1 on, 0 off. Every sound and the music play at volume MUSIC (1.0 or 0.0).
extern int MUSIC;
// Audio id of the looping background music.
extern int musicID;
// Chosen activity: 1 dress-up, 2 cooking, 3 outdoor, 4 doctor, 5 salon, 6 dance; 7 back to the
// activity selection; 0 the main screen.
extern int LEVEL_NO;
// Chosen sub-level of the current activity, 1-based.
extern int RSCENENO;
// Visible size taken at start-up (device pixels, before the design resolution); the more-games
// pop-up sets it again to the design size. Scenes compare width and height for landscape/portrait.
extern eng::Size WinSize;
extern eng::Size ResolutionSize;
// Height of ResolutionSize: the denominator of the banner shrink.
extern float Device_Resosultion_Height;
// Phone layout flag.
extern bool iPhone5;
// Phone-layout offsets (120 on the phone layout, else 0), set by every scene's build step.
extern int BtnPosI5;
extern int ToolPosI5;
// Reward-lock flags of lockable items (1 = freed during this run).
constexpr int kVidCheckCount = 250;
extern uint8_t VID_CHECK[kVidCheckCount];
// Set once the host has reported a loaded rewarded video in this run.
extern bool LockManage;
extern bool RateUsManage;
// Design-space position last given to the host's icon ad.
extern float StoreiconadX;
extern float StoreiconadY;
// The single scene element factory (constructed by static initialisation).
extern GeneratorClass2 Gen;

// Plays a sound effect once at volume MUSIC; returns its audio id.
int PlayEffect(const std::string& file);
// The same, looped (the caller keeps the id to stop it).
int PlayEffectLooped(const std::string& file);
// MUSIC as a volume (1.0 or 0.0).
inline float MusicVolume() { return static_cast<float>(MUSIC); }

// Levels of the background music: full in the menus, lowered inside the mini-games. Every level
// is scaled by the sound switch, so with sound off the music stays silent wherever it is set.
constexpr float kMenuMusicLevel = 1.0f;
constexpr float kMiniGameMusicLevel = 0.2f;
// Starts "TQD_200621_BGMusic.mp3" looped at the level times MUSIC; musicID := its id.
void StartMusic(float level = kMenuMusicLevel);
// Sets the music (musicID) to the level times MUSIC.
void SetMusicLevel(float level);

// Address of the maker's channel page: the stored text setting "ChannelPageUrl", with the studio's
// address as the default (opened only when it is http or https).
std::string ChannelPageUrl();
void SetChannelPageUrl(const std::string& url);
// Opens the channel page through the platform when the address is http(s); false otherwise.
bool OpenChannelPage();
