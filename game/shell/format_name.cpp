/*
 * Formats in two passes, first measuring against a null buffer, then writing through a copied
 * argument list because the first pass uses up the original.
 */
#include "game/shell/format_name.h"

#include <cstdarg>
#include <cstdio>

std::string FormatName(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length));
    std::vsnprintf(out.data(), out.size() + 1, pattern, again);
  }
  va_end(again);
  return out;
}
