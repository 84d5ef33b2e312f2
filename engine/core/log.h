#pragma once
// The engine's log: every line goes to standard error and, when configured, to a log file, as
// "[info] text", "[warning] text" or "[error] text". Game code never throws at its callers; it
// writes here and carries on.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine::log {

enum class Level { Info, Warning, Error };

// Configures the sinks once per process (standard error, and a file when given). Safe to call again.
void configure(const std::filesystem::path& logFile = {}, bool toStderr = true);

void write(Level level, std::string_view text);

template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Collects every line written while it lives, formatted as in the log ("[info] text"). For tests.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  [[nodiscard]] std::vector<std::string> lines() const;
  // Lines without their "[level] " prefix, of one level.
  [[nodiscard]] std::vector<std::string> texts(Level level) const;
  [[nodiscard]] bool contains(std::string_view line) const;
  [[nodiscard]] int count(std::string_view line) const;
  void clear();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace engine::log
