#include "engine/app/input.h"

#include <algorithm>
#include <map>
#include <string>

namespace engine {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

struct State {
  std::array<bool, kKeys> held{};
  std::array<bool, kKeys> down{};
  std::array<bool, kKeys> up{};
  std::map<std::string, float, std::less<>> axes;
  std::vector<Touch> touches;
  Rumble rumble;
  int gamepads = 0;
  bool gamepadsChanged = false;
};

State& st() {
  static State s;
  return s;
}

constexpr std::array<std::string_view, kKeys> kNames{
    "Unknown", "Up",        "Down",       "Left",    "Right",    "W",         "A",    "S",       "D",
    "Space",   "LeftShift", "RightShift", "Escape",  "Return",   "Backspace", "P",    "R",       "N",
    "M",       "PadUp",     "PadDown",    "PadLeft", "PadRight", "PadA",      "PadB", "PadStart"};

std::size_t idx(Key k) {
  return static_cast<std::size_t>(k);
}

}  // namespace

Key keyFromName(std::string_view name) {
  for (std::size_t i = 1; i < kKeys; ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  if (name == "Shift") return Key::LeftShift;
  return Key::Unknown;
}

std::string_view keyName(Key key) {
  return kNames[idx(key) < kKeys ? idx(key) : 0];
}

bool Input::getKey(Key key) {
  return st().held[idx(key)];
}
bool Input::getKeyDown(Key key) {
  return st().down[idx(key)];
}
bool Input::getKeyUp(Key key) {
  return st().up[idx(key)];
}

bool Input::anyKeyHeld() {
  for (bool h : st().held) {
    if (h) return true;
  }
  return false;
}

float Input::axis(std::string_view name) {
  auto it = st().axes.find(name);
  return it == st().axes.end() ? 0.0F : it->second;
}

void Input::setAxis(std::string_view name, float value) {
  st().axes[std::string(name)] = value;
}

const std::vector<Touch>& Input::touches() {
  return st().touches;
}
void Input::setTouches(std::vector<Touch> touches) {
  st().touches = std::move(touches);
}

void Input::beginFrame() {
  st().gamepadsChanged = false;
  st().down.fill(false);
  st().up.fill(false);
}

void Input::setKey(Key key, bool held) {
  const std::size_t i = idx(key);
  if (i == 0 || i >= kKeys) return;
  if (held && !st().held[i]) st().down[i] = true;
  if (!held && st().held[i]) st().up[i] = true;
  st().held[i] = held;
}

int Input::gamepadCount() {
  return st().gamepads;
}
bool Input::gamepadsChanged() {
  return st().gamepadsChanged;
}

void Input::setGamepadCount(int count) {
  if (count == st().gamepads) return;
  st().gamepads = count;
  st().gamepadsChanged = true;
}

void Input::rumble(float strength, float seconds) {
  Rumble& r = st().rumble;
  r.strength = std::clamp(strength, 0.0F, 1.0F);
  r.seconds = std::clamp(seconds, 0.0F, 2.0F);
  r.serial += 1;
}

const Rumble& Input::lastRumble() {
  return st().rumble;
}

void Input::reset() {
  st() = State{};
}

}  // namespace engine
