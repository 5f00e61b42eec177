#pragma once
// Whole-string number parsing for command lines and scripts: the entire text must be the number.
// Decimals go through strtod (the browser build's standard library has no from_chars for them).
#include <charconv>
#include <cctype>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace host {

template <class T>
bool parseNumber(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    out = static_cast<T>(v);
    return true;
  } else {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  }
}

}  // namespace host
