#pragma once
// Engine log: info, warning and error lines, written to stderr unless a LogCapture is active.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace log {
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
}  // namespace log

// While alive, collects every log line instead of printing it (the newest capture wins).
// Tests use it to assert on the lines a piece of code wrote.
class LogCapture {
 public:
  // `room`: lines kept without growing the list, for captures held where allocating is measured.
  explicit LogCapture(std::size_t room = 0);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Number of lines of this level whose text contains `fragment`.
  int count(LogLevel level, std::string_view fragment = {}) const;
  bool has(LogLevel level, std::string_view fragment = {}) const { return count(level, fragment) > 0; }
  void clear() { lines_.clear(); }

 private:
  friend void write(LogLevel level, std::string_view text);
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

void write(LogLevel level, std::string_view text);

}  // namespace engine
