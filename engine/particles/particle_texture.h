#pragma once
// The image of a particle system: the named file beside the property list, else the image
// embedded in it (base64 of gzip, zlib or plain image bytes).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Texture;
struct ParticleConfig;

namespace particles {

std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);
// gzip and zlib streams are inflated (the header tells which); other bytes come back as they are.
std::optional<std::vector<uint8_t>> inflateIfCompressed(std::vector<uint8_t> bytes);
// The image file the configuration names, found beside the plist; none when it names none there.
std::optional<std::string> namedImageFile(const std::string& plistFile, const ParticleConfig& config);
// Null (logged by the plist's name) when neither the file nor the embedded image can be used.
std::shared_ptr<Texture> loadParticleTexture(const std::string& plistFile, const ParticleConfig& config);

}  // namespace particles
}  // namespace eng
