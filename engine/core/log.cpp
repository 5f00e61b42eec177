/*
 * Formats printf-style messages and passes them to one process-wide sink, or to stderr while none
 * is set. The level helpers go through logV to logMessage, which shares a mutex with setLogSink.
 */
#include "engine/core/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
std::mutex gMutex;
LogSink gSink;

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

void logV(LogLevel level, const char* fmt, va_list args) {
  // Text beyond 2047 bytes is cut; vsnprintf still ends it with a null.
  char buf[2048];
  std::vsnprintf(buf, sizeof buf, fmt, args);
  logMessage(level, buf);
}
}  // namespace

void logMessage(LogLevel level, const std::string& text) {
  // Held while the sink runs, so a sink must not log or call setLogSink itself: the mutex is not
  // recursive.
  std::lock_guard<std::mutex> lock(gMutex);
  if (gSink) {
    gSink(level, text);
    return;
  }
  std::fprintf(stderr, "[playday %s] %s\n", levelName(level), text.c_str());
}

#define PLAYDAY_LOG_FN(name, level)   \
  void name(const char* fmt, ...) {   \
    va_list args;                     \
    va_start(args, fmt);              \
    logV(level, fmt, args);           \
    va_end(args);                     \
  }
PLAYDAY_LOG_FN(logDebug, LogLevel::Debug)
PLAYDAY_LOG_FN(logInfo, LogLevel::Info)
PLAYDAY_LOG_FN(logWarning, LogLevel::Warning)
PLAYDAY_LOG_FN(logError, LogLevel::Error)
#undef PLAYDAY_LOG_FN

LogSink setLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(gMutex);
  LogSink old = std::move(gSink);
  gSink = std::move(sink);
  return old;
}

}  // namespace eng
