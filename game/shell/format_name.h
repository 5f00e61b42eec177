#pragma once
// File, slot and key names built from a printf pattern and numbers, e.g.
// FormatName("TQD_200621_V6PoseBtn%i.png", 3) is "TQD_200621_V6PoseBtn3.png".
#include <string>

std::string FormatName(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
