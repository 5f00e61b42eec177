#pragma once
// What the audio backends share about sound files: reading them by asset name (with the asset
// report and one warning per missing or undecodable name), telling the format by content, and the
// playing time of a file without decoding it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::audio {

enum class SoundFormat { Unknown, Wav, Ogg, Mp3 };

// Whether a file's name says it is a sound (.mp3, .ogg, .wav, in any case).
bool isSoundName(const std::string& file);

// By content, whatever the file's extension says.
SoundFormat sniffFormat(const std::vector<uint8_t>& bytes);

// Playing time in seconds read from the headers (WAV: data size over byte rate; OGG: last granule
// position over the sample rate; MP3: size over the first frame's bit rate); nullopt when unknown.
std::optional<double> soundDuration(const std::vector<uint8_t>& bytes);

// The file's bytes; a missing file is reported to the asset observer and logged (once per name).
std::optional<std::vector<uint8_t>> readSound(const std::string& file);

// Reports a file that was read: decoded or not (an undecodable one is logged once per name).
void reportSound(const std::string& file, bool decoded);

}  // namespace eng::audio
