/*
 * Turns SDL events and polled gamepad sticks into the engine's Input state. Each frame runs
 * beginFrame(), then handle() for each event, then endFrame(). Keys reach Input at once, while the
 * mouse and real fingers share one map that endFrame() publishes as touches, leaving out those
 * that pressed the UI. Pads are kept by joystick instance id from openController() until their
 * removal or the destructor closes them.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/ui_pointer.h"
#include "engine/ui/canvas.h"

namespace engine::sdl {
namespace {
// The left mouse button's key in fingers_, outside the range of real finger ids.
constexpr int kMouseFinger = -1;
constexpr float kDeadZone = 0.15F;

float axisValue(SDL_GameController* c, SDL_GameControllerAxis a) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0F;
  const float mag = std::abs(v);
  // The range 0.15 to 1 is stretched to 0 to 1, so a reading of -0.575 becomes -(0.575 - 0.15) /
  // 0.85 = -0.5. The raw minimum, -32768, lands just past -1 and is capped by the min().
  if (mag < kDeadZone) return 0.0F;
  // Rescale past the dead zone so the stick's whole travel is used.
  return std::copysign(std::min((mag - kDeadZone) / (1.0F - kDeadZone), 1.0F), v);
}

// Divides by the smaller of the two window-to-reference ratios: were the reference 1000 x 500, a
// 2000 x 2000 window would give min(2, 4) = 2 and turn (400, 300) into (200, 150). A window of
// zero size leaves the point unscaled instead of dividing by zero.
glm::vec2 toReference(const glm::vec2& window, const glm::vec2& windowSize) {
  const float scale =
      std::min(windowSize.x / Canvas::kReferenceResolution.x, windowSize.y / Canvas::kReferenceResolution.y);
  return scale > 0.0F ? window / scale : window;
}
}  // namespace

SdlInput::SdlInput() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

SdlInput::~SdlInput() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
}

void SdlInput::openController(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (c == nullptr) return;
  // A device index is only a place in the current list; the instance id stays with the pad and is
  // what its removal event carries.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // A pad opened by the constructor can be announced again by a device-added event. SDL counts
  // opens, so the extra one is closed and the first handle stays valid.
  if (controllers_.contains(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  controllers_[id] = c;
  Input::setGamepadCount(static_cast<int>(controllers_.size()));
  log::info("Gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed");
}

// Scancodes name physical positions, so W, A, S and D keep their places on the board whatever the
// keyboard layout.
Key SdlInput::keyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // a phone's back button
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_N: return Key::N;
    case SDL_SCANCODE_M: return Key::M;
    default: return Key::Unknown;
  }
}

// Must run before the frame's events: endFrame() has published the last Began and Ended phases
// once, and here they give way.
void SdlInput::beginFrame() {
  // Ended fingers leave; the others hold still until they move again.
  std::erase_if(fingers_, [](const auto& f) { return f.second.phase == Touch::Phase::Ended; });
  for (auto& [id, f] : fingers_) f.phase = Touch::Phase::Stationary;
}

void SdlInput::setFinger(int id, glm::vec2 windowPoint, Touch::Phase phase, const glm::vec2& windowSize) {
  Finger& f = fingers_[id];
  f.window = windowPoint;
  f.position = toReference(windowPoint, windowSize);
  if (phase == Touch::Phase::Began) {
    // The press alone decides whether the UI owns the finger, so a drag that began on the UI keeps
    // going to UiPointer wherever it moves, up to its release.
    f.onUi = UiPointer::press(windowPoint, windowSize);
  } else if (phase == Touch::Phase::Moved) {
    if (f.onUi) UiPointer::move(windowPoint, windowSize);
  } else if (phase == Touch::Phase::Ended) {
    if (f.onUi) UiPointer::release(windowPoint, windowSize);
  }
  // A finger that began this frame stays Began even if it also moved.
  if (!(f.phase == Touch::Phase::Began && phase == Touch::Phase::Moved)) f.phase = phase;
}

// Returns true for the event types it knows, even when it then ignores the event, and false for
// the rest.
bool SdlInput::handle(const SDL_Event& e, const glm::vec2& windowSize, const glm::vec2& pixelScale) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends repeated key-down events; only the first press and the release matter
      // here.
      if (e.key.repeat != 0) return true;
      const Key k = keyOf(e.key.keysym.scancode);
      if (k != Key::Unknown) Input::setKey(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events on some systems; those are taken as touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      // pixelScale takes mouse coordinates from window units to drawable pixels: at a scale of 2,
      // x = 100 becomes 200.
      setFinger(kMouseFinger, glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelScale,
                e.type == SDL_MOUSEBUTTONDOWN ? Touch::Phase::Began : Touch::Phase::Ended, windowSize);
      return true;
    case SDL_MOUSEMOTION:
      // Hovering with no mouse finger in the map makes no touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !fingers_.contains(kMouseFinger)) return true;
      setFinger(kMouseFinger, glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * pixelScale,
                Touch::Phase::Moved, windowSize);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Keeping the low 31 bits makes the 64-bit id a non-negative int, so it cannot collide with
      // kMouseFinger.
      const auto id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
      // SDL gives finger positions as fractions of the window: 0.25 across 1280 pixels is 320.
      const glm::vec2 p(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y);
      const Touch::Phase phase = e.type == SDL_FINGERDOWN ? Touch::Phase::Began
                                 : e.type == SDL_FINGERUP ? Touch::Phase::Ended
                                                          : Touch::Phase::Moved;
      // A move or release without a known press must not create a finger, which setFinger() would
      // do.
      if (phase != Touch::Phase::Began && !fingers_.contains(id)) return true;
      setFinger(id, p, phase, windowSize);
      return true;
    }
    // Here which is a device index; in the removal event below it is an instance id, so it can be
    // looked up directly.
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = controllers_.find(e.cdevice.which);
      if (it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        Input::setGamepadCount(static_cast<int>(controllers_.size()));
        log::info("Gamepad disconnected");
        // Let go of whatever the pad held, so the car does not drive on by itself.
        Input::setAxis("Steer", 0.0F);
        // With no pad left endFrame() stops writing the axes, so their last values would stay.
        Input::setAxis("Throttle", 0.0F);
        Input::setAxis("Brake", 0.0F);
        // The keyboard shares LeftShift, so it is let go only if the pad was holding it.
        if (padNitro_) Input::setKey(Key::LeftShift, false);
        padNitro_ = false;
        for (Key k : {Key::PadUp, Key::PadDown, Key::PadLeft, Key::PadRight, Key::PadA, Key::PadB, Key::PadStart})
          Input::setKey(k, false);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A, Start and B each press a keyboard key as well as their own pad key, so code that reads
      // only LeftShift, Escape or Space answers to the pad too.
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
          padNitro_ = down;
          Input::setKey(Key::LeftShift, down);
          Input::setKey(Key::PadA, down);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          padPause_ = down;
          Input::setKey(Key::Escape, down);
          Input::setKey(Key::PadStart, down);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          Input::setKey(Key::Space, down);
          Input::setKey(Key::PadB, down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::setKey(Key::PadUp, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::setKey(Key::PadDown, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::setKey(Key::PadLeft, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::setKey(Key::PadRight, down); break;
        default: break;
      }
      return true;
    }
    default: return false;
  }
}

void SdlInput::endFrame() {
  // A rumble asked for since the last frame goes to every pad that has a motor.
  const Rumble& r = Input::lastRumble();
  // Comparing serials sends a request once, not again each frame while it remains the last one.
  if (r.serial != rumbleSent_) {
    rumbleSent_ = r.serial;
    // Strength is expected within 0 to 1, as more would not fit Uint16. At 1 the low motor gets
    // 65535 and the high one 39321.
    const auto low = static_cast<Uint16>(std::lround(r.strength * 65535.0F));
    const auto high = static_cast<Uint16>(std::lround(r.strength * 0.6F * 65535.0F));
    const auto ms = static_cast<Uint32>(std::lround(r.seconds * 1000.0F));
    for (auto& [id, c] : controllers_) SDL_GameControllerRumble(c, low, high, ms);
  }
  if (!controllers_.empty()) {
    float steer = 0.0F;
    float throttle = 0.0F;
    float brake = 0.0F;
    for (auto& [id, c] : controllers_) {
      const float sx = axisValue(c, SDL_CONTROLLER_AXIS_LEFTX);
      const float sy = axisValue(c, SDL_CONTROLLER_AXIS_LEFTY);
      const float rt = std::max(axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0F);
      const float lt = std::max(axisValue(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0F);
      // All pads steer together: the largest deflection wins and keeps its sign, so -0.8 on one
      // beats 0.5 on another.
      if (std::abs(sx) > std::abs(steer)) steer = sx;
      // SDL's stick Y grows downwards, so pushing up is throttle and pulling down is brake: sy =
      // -0.6 with the right trigger at 0.2 gives throttle 0.6 and leaves the brake to the left
      // trigger.
      throttle = std::max({throttle, rt, -sy});
      brake = std::max({brake, lt, sy});
    }
    Input::setAxis("Steer", steer);
    Input::setAxis("Throttle", throttle);
    Input::setAxis("Brake", brake);
  }
  std::vector<Touch> touches;
  touches.reserve(fingers_.size());
  for (const auto& [id, f] : fingers_) {
    // Fingers that pressed the UI are the UI's, not the driving controls'.
    if (f.onUi) continue;
    touches.push_back(Touch{id, f.position, f.phase});
  }
  // Called even with an empty list, so that Input hears when the last finger has gone.
  Input::setTouches(std::move(touches));
}

}  // namespace engine::sdl
