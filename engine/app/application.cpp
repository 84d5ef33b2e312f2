#include "engine/app/application.h"

#include <pwd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/time.h"

extern char** environ;  // NOLINT: POSIX

namespace engine {
namespace {

struct AppState {
  std::filesystem::path dataPath;
  Platform platform = Platform::Desktop;
  std::string identifier = "com.drivetime.game";
  bool quit = false;
  bool focused = true;
  Application::UrlOpener opener;
  std::vector<std::string> opened;
};

AppState& app() {
  static AppState s;
  return s;
}

#ifdef __EMSCRIPTEN__
// A page has no processes to start: the web platform (engine/backend/web) installs its opener.
bool spawnOpener(const std::vector<std::string>& /*argv*/) {
  return false;
}
#else
// Starts the desktop's link opener without a shell and without waiting for it.
bool spawnOpener(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
  // Reap it in the background so it does not linger as a zombie.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}
#endif

}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
  if (app().dataPath.empty()) app().dataPath = defaultDataPath();
  return app().dataPath;
}

void Application::setPersistentDataPath(std::filesystem::path dir) {
  app().dataPath = std::move(dir);
}

std::filesystem::path Application::defaultDataPath() {
  // The base directory rules: a relative XDG_DATA_HOME is invalid and ignored. A relative HOME is
  // no better (it would follow the working directory), so it falls through to the password
  // database's home as well.
  const auto absolute = [](const char* dir) { return dir != nullptr && std::filesystem::path(dir).is_absolute(); };
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); absolute(xdg)) return std::filesystem::path(xdg) / "drivetime";
  std::filesystem::path home;
  if (const char* env = std::getenv("HOME"); absolute(env)) {
    home = env;
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        absolute(found->pw_dir)) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return {};
  return home / ".local" / "share" / "drivetime";
}

Platform Application::platform() {
  return app().platform;
}
void Application::setPlatform(Platform platform) {
  app().platform = platform;
}

std::string_view Application::platformName(Platform platform) {
  switch (platform) {
    case Platform::Desktop: return "Desktop";
    case Platform::Android: return "Android";
    case Platform::IPhonePlayer: return "IPhonePlayer";
    case Platform::Editor: return "Editor";
  }
  return "Desktop";
}

const std::string& Application::identifier() {
  return app().identifier;
}
void Application::setIdentifier(std::string id) {
  app().identifier = std::move(id);
}

void Application::quit() {
  app().quit = true;
}
bool Application::quitRequested() {
  return app().quit;
}
void Application::clearQuit() {
  app().quit = false;
}
void Application::reset() {
  app() = AppState{};
}

bool Application::openUrl(const std::string& url) {
  app().opened.push_back(url);
  const std::vector<std::string> argv{"xdg-open", url};
  if (app().opener) return app().opener(argv);
  const bool ok = spawnOpener(argv);
  if (!ok) log::warning("Could not start the link opener");
  return ok;
}

void Application::setUrlOpener(UrlOpener opener) {
  app().opener = std::move(opener);
}
const std::vector<std::string>& Application::openedUrls() {
  return app().opened;
}

bool Application::isFocused() {
  return app().focused;
}
void Application::setFocused(bool focused) {
  app().focused = focused;
  // A phone's game stands still while another app is in front.
  Time::setHold(Time::Hold::Focus, !focused);
}

}  // namespace engine
