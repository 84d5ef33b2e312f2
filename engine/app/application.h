#pragma once
// The application's services: where persistent data lives, which platform we run on, quitting and
// opening links. Links are handed to the opener as an argument vector, never through a shell, so a
// link's text can never become a command.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Platform { Desktop, Android, IPhonePlayer, Editor };

class Application {
 public:
  // The persistent data directory (created on first use by whoever writes there).
  [[nodiscard]] static const std::filesystem::path& persistentDataPath();
  static void setPersistentDataPath(std::filesystem::path dir);
  // $XDG_DATA_HOME/drivetime when XDG_DATA_HOME is absolute, else <home>/.local/share/drivetime
  // with the home from an absolute HOME or else the password database; empty when there is no
  // absolute home at all (the game then refuses to start rather than write where it was started).
  [[nodiscard]] static std::filesystem::path defaultDataPath();

  [[nodiscard]] static Platform platform();
  static void setPlatform(Platform platform);
  [[nodiscard]] static std::string_view platformName(Platform platform);

  [[nodiscard]] static const std::string& identifier();
  static void setIdentifier(std::string id);

  // Asks the main loop to stop after the current frame.
  static void quit();
  [[nodiscard]] static bool quitRequested();
  static void clearQuit();
  // Back to a fresh process: no data directory, desktop, focused, no quit, no link opened.
  static void reset();

  // Opens a link with the system's opener (xdg-open here). Tests replace the opener to see what
  // would have been opened. Returns false when the opener could not be started.
  using UrlOpener = std::function<bool(const std::vector<std::string>& argv)>;
  static bool openUrl(const std::string& url);
  static void setUrlOpener(UrlOpener opener);
  [[nodiscard]] static const std::vector<std::string>& openedUrls();

  [[nodiscard]] static bool isFocused();
  static void setFocused(bool focused);
};

}  // namespace engine
