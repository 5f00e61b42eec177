#pragma once
// File, slot and key names built from a printf pattern and numbers, e.g.
// FormatName("TQD_200621_V6PoseBtn%i.png", 3) is "TQD_200621_V6PoseBtn3.png".
#include <string>
#include <vector>

std::string FormatName(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The names of frames 1..count of a numbered animation: the frame number fills the pattern's last
// %i, after `lead`. FrameNames("TQD_200621_V31Flag%i%i.png", 3, 2) is Flag21, Flag22, Flag23.
template <class... Lead>
std::vector<std::string> FrameNames(const char* pattern, int count, Lead... lead) {
  std::vector<std::string> names;
  for (int f = 1; f <= count; ++f) names.push_back(FormatName(pattern, lead..., f));
  return names;
}
