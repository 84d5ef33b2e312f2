#pragma once
// The window's events fed to the engine: keys to engine::Input keys, the mouse as one finger and
// SDL's touches as fingers (positions in UI reference pixels, as Input reports them), presses on
// UI buttons and sliders, and gamepads (hot-plugged): the left stick steers, the right trigger or
// the stick pushed up drives, the left trigger or the stick pulled down brakes, A asks for nitro
// and Start for pause; the d-pad, A and B also reach the menus (Key::PadUp .. PadB, PadStart).
// The number of pads goes to Input (a pad that comes or goes mid-level pauses the game), and a
// rumble the game asks for goes to every pad that can.
#include <map>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/app/input.h"

namespace engine::sdl {

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Call once a frame before the events: ends last frame's touch phases.
  void beginFrame();
  // Handles one event; returns false for events it does not take.
  bool handle(const SDL_Event& e, const glm::vec2& windowSize, const glm::vec2& pixelScale);
  // After the events: the gamepad's axes and the touches go to Input.
  void endFrame();

  [[nodiscard]] static Key keyOf(SDL_Scancode code);

 private:
  void setFinger(int id, glm::vec2 windowPoint, Touch::Phase phase, const glm::vec2& windowSize);
  void openController(int deviceIndex);

  struct Finger {
    glm::vec2 position{0.0F};  // reference pixels
    glm::vec2 window{0.0F};
    Touch::Phase phase = Touch::Phase::Began;
    bool onUi = false;
  };
  std::map<int, Finger> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  bool padNitro_ = false;
  bool padPause_ = false;
  unsigned long long rumbleSent_ = 0;
};

}  // namespace engine::sdl
