/*
 * Sends the engine's messages through one shared spdlog logger to stderr, a file, or memory. The
 * sinks share one pattern, and Capture relies on it: it adds a memory sink for as long as it lives
 * and answers questions about the formatted lines. Calling configure swaps the other sinks and
 * leaves running captures attached.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;

 protected:
  // The formatter ends each message with a line break; it is stripped so that a stored line can be
  // compared with plain text.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t buf;
    formatter_->format(msg, buf);
    std::string line = fmt::to_string(buf);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines.push_back(std::move(line));
  }
  void flush_() override {}
};

// Capture::texts looks for prefixes of this form, such as "[warning] ", so the two must change
// together.
constexpr const char* kPattern = "[%l] %v";

// Built on first use with a stderr sink, so messages logged before configure are still shown.
std::shared_ptr<spdlog::logger>& logger() {
  static std::shared_ptr<spdlog::logger> instance = [] {
    auto l = std::make_shared<spdlog::logger>("drivetime");
    auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    err->set_pattern(kPattern);
    l->sinks().push_back(err);
    l->set_level(spdlog::level::info);
    // Flushes after each message that passes the level, so the log file is up to date if the
    // process dies.
    l->flush_on(spdlog::level::info);
    return l;
  }();
  return instance;
}

}  // namespace

// With an empty path and toStderr false, only captures still receive messages.
void configure(const std::filesystem::path& logFile, bool toStderr) {
  auto& l = logger();
  auto& sinks = l->sinks();
  // Keep capture sinks (tests), rebuild the rest.
  std::erase_if(sinks, [](const spdlog::sink_ptr& s) { return dynamic_cast<CaptureSink*>(s.get()) == nullptr; });
  if (toStderr) {
    auto err = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    err->set_pattern(kPattern);
    sinks.push_back(err);
  }
  if (!logFile.empty()) {
    try {
      // The last argument truncates, so the file starts empty each time it is opened.
      auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(logFile.string(), true);
      file->set_pattern(kPattern);
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      // A file that cannot be opened is not fatal: the error goes to the sinks installed so far,
      // which include stderr if it was asked for.
      write(Level::Error, fmt::format("cannot open log file {}: {}", logFile.string(), e.what()));
    }
  }
}

// The text is passed as an argument and not as the format string, so braces in it are printed as
// they are.
void write(Level level, std::string_view text) {
  switch (level) {
    case Level::Info: logger()->info("{}", text); break;
    case Level::Warning: logger()->warn("{}", text); break;
    case Level::Error: logger()->error("{}", text); break;
  }
}

struct Capture::Impl {
  std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

Capture::Capture() : impl_(std::make_shared<Impl>()) {
  impl_->sink->set_pattern(kPattern);
  logger()->sinks().push_back(impl_->sink);
}

// Removes only its own sink, so captures may overlap and end in any order.
Capture::~Capture() {
  auto& sinks = logger()->sinks();
  std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(impl_->sink));
}

std::vector<std::string> Capture::lines() const {
  return impl_->sink->lines;
}

// Returns the messages of one level without their prefix: "[warning] low" comes back as "low" for
// Level::Warning.
std::vector<std::string> Capture::texts(Level level) const {
  const std::string prefix = level == Level::Info ? "[info] " : level == Level::Warning ? "[warning] " : "[error] ";
  std::vector<std::string> out;
  for (const auto& l : impl_->sink->lines) {
    if (l.starts_with(prefix)) out.push_back(l.substr(prefix.size()));
  }
  return out;
}

bool Capture::contains(std::string_view line) const {
  return count(line) > 0;
}

// Compares whole lines, prefix included: "low" does not match "[info] low".
int Capture::count(std::string_view line) const {
  return static_cast<int>(std::count(impl_->sink->lines.begin(), impl_->sink->lines.end(), line));
}

// The sink stays attached, so later messages are still captured.
void Capture::clear() {
  impl_->sink->lines.clear();
}

}  // namespace engine::log
