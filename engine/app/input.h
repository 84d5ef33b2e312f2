#pragma once
// Keys, pointer and touches as the game reads them: held now, pressed this frame, released this
// frame. Backends (the window's events, a test script, the autopilot) feed it at frame step 1.
#include <array>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key {
  Unknown,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  LeftShift,
  RightShift,
  Escape,
  Return,
  Backspace,
  P,
  R,
  N,
  M,
  // A gamepad's d-pad and face buttons as the menus read them (the driving reads the pad through
  // the same keys as the keyboard's: A asks for nitro as Shift does, Start pauses as Escape does).
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  PadA,
  PadB,
  PadStart,
  Count
};

[[nodiscard]] Key keyFromName(std::string_view name);
[[nodiscard]] std::string_view keyName(Key key);

struct Touch {
  int id = 0;
  glm::vec2 position{0.0F};  // in UI reference pixels (1280 x 720), origin top-left
  enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// A request that the gamepads rumble (strength 0..1 for `seconds`); `serial` counts the requests
// so a backend sends each one once.
struct Rumble {
  float strength = 0.0F;
  float seconds = 0.0F;
  unsigned long long serial = 0;
};

class Input {
 public:
  [[nodiscard]] static bool getKey(Key key);
  [[nodiscard]] static bool getKeyDown(Key key);
  [[nodiscard]] static bool getKeyUp(Key key);
  [[nodiscard]] static bool anyKeyHeld();

  // An analogue axis from a gamepad or touch control, -1..1, 0 when none.
  [[nodiscard]] static float axis(std::string_view name);
  static void setAxis(std::string_view name, float value);

  [[nodiscard]] static const std::vector<Touch>& touches();
  static void setTouches(std::vector<Touch> touches);

  // Gamepads connected now, and whether one came or went this frame.
  [[nodiscard]] static int gamepadCount();
  [[nodiscard]] static bool gamepadsChanged();
  static void setGamepadCount(int count);

  // Asks every gamepad that can to rumble (the latest request wins).
  static void rumble(float strength, float seconds);
  [[nodiscard]] static const Rumble& lastRumble();

  // Backend side: clears the per-frame edges (call before feeding a frame's events).
  static void beginFrame();
  static void setKey(Key key, bool held);
  static void reset();
};

}  // namespace engine
