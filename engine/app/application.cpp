#include "engine/app/application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"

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

}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
  if (app().dataPath.empty()) app().dataPath = defaultDataPath();
  return app().dataPath;
}

void Application::setPersistentDataPath(std::filesystem::path dir) { app().dataPath = std::move(dir); }

std::filesystem::path Application::defaultDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "drivetime";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "drivetime";
  }
  return std::filesystem::path("drivetime-data");
}

Platform Application::platform() { return app().platform; }
void Application::setPlatform(Platform platform) { app().platform = platform; }

std::string_view Application::platformName(Platform platform) {
  switch (platform) {
    case Platform::Desktop: return "Desktop";
    case Platform::Android: return "Android";
    case Platform::IPhonePlayer: return "IPhonePlayer";
    case Platform::Editor: return "Editor";
  }
  return "Desktop";
}

const std::string& Application::identifier() { return app().identifier; }
void Application::setIdentifier(std::string id) { app().identifier = std::move(id); }

void Application::quit() { app().quit = true; }
bool Application::quitRequested() { return app().quit; }
void Application::clearQuit() { app().quit = false; }

bool Application::openUrl(const std::string& url) {
  app().opened.push_back(url);
  const std::vector<std::string> argv{"xdg-open", url};
  if (app().opener) return app().opener(argv);
  const bool ok = spawnOpener(argv);
  if (!ok) log::warning("Could not start the link opener");
  return ok;
}

void Application::setUrlOpener(UrlOpener opener) { app().opener = std::move(opener); }
const std::vector<std::string>& Application::openedUrls() { return app().opened; }

bool Application::isFocused() { return app().focused; }
void Application::setFocused(bool focused) { app().focused = focused; }

}  // namespace engine
