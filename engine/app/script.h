#pragma once
// Timed actions for tests and demos, one a line:
//   <frame> click <object name>      clicks the button on the named active object
//   <frame> press <Key>              holds the key for one frame
//   <frame> hold <Key> <frames>      holds the key for that many frames
//   <frame> touch <x> <y>            a one-frame touch at UI reference pixels (1280 x 720)
//   <frame> quit                     ends the run after this frame
// Blank lines and lines starting with # are skipped. Frames count from 1.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/input.h"

namespace engine {

class GameObject;

struct ScriptAction {
  enum class Kind { Click, Press, Hold, Touch, Quit } kind = Kind::Press;
  long long frame = 0;
  std::string target;  // object name for clicks
  Key key = Key::Unknown;
  int frames = 1;
  float x = 0.0F;
  float y = 0.0F;
};

class Script {
 public:
  // Errors name the line ("script.txt:3: unknown action \"jump\"").
  static std::optional<Script> parse(const std::string& text, const std::string& name, std::string& error);
  static std::optional<Script> load(const std::filesystem::path& file, std::string& error);

  // Applies the actions due at `frame` (call after the backend fed its input, before the frame).
  // `click` presses the button of an object; it returns false when there is none to press.
  void apply(long long frame, const std::function<bool(GameObject&)>& click);
  [[nodiscard]] bool quitRequested() const { return quit_; }
  [[nodiscard]] const std::vector<ScriptAction>& actions() const { return actions_; }

 private:
  std::vector<ScriptAction> actions_;
  struct Held {
    Key key;
    long long until;
  };
  std::vector<Held> held_;
  bool quit_ = false;
};

}  // namespace engine
