/*
 * Info, warning and error lines all go through write, which stores them in the active capture or
 * prints them to stderr. Captures form a stack through previous_: a constructor takes over
 * activeCapture and the destructor restores the one before, so they must be destroyed in reverse
 * order of creation.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

void write(LogLevel level, std::string_view text) {
  if (activeCapture) {
    activeCapture->lines_.push_back({level, std::string(text)});
    return;
  }
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

namespace log {
void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }
}  // namespace log

LogCapture::LogCapture(std::size_t room) : previous_(activeCapture) {
  lines_.reserve(room);
  activeCapture = this;
}

LogCapture::~LogCapture() { activeCapture = previous_; }

int LogCapture::count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const LogLine& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
