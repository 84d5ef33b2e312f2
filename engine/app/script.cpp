#include "engine/app/script.h"

#include <sstream>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"

namespace engine {

std::optional<Script> Script::parse(const std::string& text, const std::string& name, std::string& error) {
  Script s;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream words(line);
    ScriptAction a;
    std::string verb;
    const auto fail = [&](const std::string& why) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    if (!(words >> a.frame) || a.frame < 1) return fail("expected a frame number from 1");
    if (!(words >> verb)) return fail("expected an action");
    if (verb == "click") {
      a.kind = ScriptAction::Kind::Click;
      std::getline(words >> std::ws, a.target);
      while (!a.target.empty() && (a.target.back() == '\r' || a.target.back() == ' ')) a.target.pop_back();
      if (a.target.empty()) return fail("click needs an object name");
    } else if (verb == "press" || verb == "hold") {
      a.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Hold;
      std::string key;
      if (!(words >> key) || (a.key = keyFromName(key)) == Key::Unknown) return fail("unknown key \"" + key + "\"");
      if (a.kind == ScriptAction::Kind::Hold && (!(words >> a.frames) || a.frames < 1)) {
        return fail("hold needs a number of frames");
      }
    } else if (verb == "touch") {
      a.kind = ScriptAction::Kind::Touch;
      if (!(words >> a.x >> a.y)) return fail("touch needs x and y");
    } else if (verb == "quit") {
      a.kind = ScriptAction::Kind::Quit;
    } else {
      return fail("unknown action \"" + verb + "\"");
    }
    s.actions_.push_back(std::move(a));
  }
  return s;
}

std::optional<Script> Script::load(const std::filesystem::path& file, std::string& error) {
  // Whole and without blocking: a directory or a pipe named as the script is an error, not an empty
  // script that leaves the run going for ever.
  const FileContents contents = readWholeFile(file);
  if (!contents.ok()) {
    error = file.string() + ": cannot read the script (" + contents.reason + ")";
    return std::nullopt;
  }
  return parse(contents.bytes, file.filename().string(), error);
}

void Script::apply(long long frame, const std::function<bool(GameObject&)>& click) {
  std::erase_if(held_, [&](const Held& h) {
    if (h.until >= frame) return false;
    Input::setKey(h.key, false);
    return true;
  });
  for (const Held& h : held_) Input::setKey(h.key, true);
  std::vector<Touch> touches;
  for (const ScriptAction& a : actions_) {
    if (a.frame != frame) continue;
    switch (a.kind) {
      case ScriptAction::Kind::Click: {
        GameObject* o = GameObject::find(a.target);
        if (o == nullptr || !click || !click(*o)) log::warning("script: nothing to click named \"{}\"", a.target);
        break;
      }
      case ScriptAction::Kind::Press:
      case ScriptAction::Kind::Hold:
        Input::setKey(a.key, true);
        held_.push_back(Held{a.key, frame + (a.kind == ScriptAction::Kind::Hold ? a.frames - 1 : 0)});
        break;
      case ScriptAction::Kind::Touch:
        touches.push_back(Touch{static_cast<int>(touches.size()), {a.x, a.y}, Touch::Phase::Began});
        break;
      case ScriptAction::Kind::Quit:
        quit_ = true;
        Application::quit();
        break;
    }
  }
  if (!touches.empty()) Input::setTouches(std::move(touches));
}

}  // namespace engine
