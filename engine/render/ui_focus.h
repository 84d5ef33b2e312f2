#pragma once
// Menus without a pointer: the gamepad's d-pad (or the keyboard's arrows) moves a focus from
// button to button, to the nearest one in that direction, and A (or Return) presses the focused
// one, as a console player expects. A highlight round the focused button shows where it is. The
// focus appears with the first move (on the button nearest the middle of the screen), hides when
// the pointer or a finger is used, and only reaches buttons that can be pressed and that nothing
// covers (a panel's backdrop keeps it off the buttons beneath). While a car is driven (driving
// controls on, the game's clock running) the d-pad and the arrows are the car's: the focus keeps
// still and hides.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {

class Button;
class Component;
class UiDrawList;

class UiFocus final : public EngineModule {
 public:
  enum class Direction { Up, Down, Left, Right };

  // The module, joined to the engine on first call (the render module's install calls it).
  static UiFocus& instance();

  // Moves the focus (the first move only shows it); returns the button focused after.
  Button* move(Direction direction);
  // Presses the focused button; false when none is shown or it cannot be pressed.
  bool submit();
  [[nodiscard]] Button* focused() const;
  [[nodiscard]] bool visible() const { return visible_; }
  void hide() { visible_ = false; }

  void paint(UiDrawList& list, const glm::vec2& windowSize) const;

  void frameStart() override;
  void sceneUnloading(Scene& scene) override;
  void reset() override;

 private:
  struct Candidate {
    Button* button = nullptr;
    glm::vec2 centre{0.0F};
    glm::vec2 size{0.0F};
    float scale = 1.0F;
  };
  [[nodiscard]] static std::vector<Candidate> candidates(const glm::vec2& windowSize);
  [[nodiscard]] static bool driving();

  std::weak_ptr<Component> focused_;
  bool visible_ = false;
};

}  // namespace engine
