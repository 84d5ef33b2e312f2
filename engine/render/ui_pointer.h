#pragma once
// Clicks and touches on the UI. A press picks the topmost interactive widget under the point
// (what is drawn last there wins, and any image drawn over a button shields it); the button shows
// pressed while held and clicks when released over it, as players expect of touch buttons. A
// slider follows the pointer while held. Points are window pixels, origin top left.
#include <glm/glm.hpp>

namespace engine {

class Button;
class Slider;

class UiPointer {
 public:
  // Returns true when the press landed on the UI (a widget that takes pointers), so the caller
  // does not also treat it as a touch on the world or the driving controls.
  static bool press(const glm::vec2& point, const glm::vec2& windowSize);
  static void move(const glm::vec2& point, const glm::vec2& windowSize);
  static bool release(const glm::vec2& point, const glm::vec2& windowSize);
  // Forget the held widget (scene change).
  static void reset();

  // The topmost widget under the point: a button, a slider, or another image (a shield).
  struct Hit {
    Button* button = nullptr;
    Slider* slider = nullptr;
    bool any = false;
  };
  [[nodiscard]] static Hit hitTest(const glm::vec2& point, const glm::vec2& windowSize);
};

}  // namespace engine
