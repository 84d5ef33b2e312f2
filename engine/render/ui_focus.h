#pragma once
// Menus without a pointer: the gamepad's d-pad (or the keyboard's arrows) moves a focus from
// button to button, to the nearest one in that direction, and A (or Return) presses the focused
// one, as a console player expects. A slider takes the focus too: left and right then move it by a
// tenth of its range. A highlight round the focused button shows where it is. The
// focus appears with the first move (on the button nearest the middle of the screen), hides when
// the pointer or a finger is used, and only reaches buttons that can be pressed and that nothing
// covers (a panel's backdrop keeps it off the buttons beneath); while a service puts a modal panel
// over the game (an ad, the rating dialog) it walks that panel's buttons. While a car is driven (driving
// controls on, the game's clock running) the d-pad and the arrows are the car's: the focus keeps
// still and hides.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {

class Button;
class Component;
class Slider;
class UiDrawList;

class UiFocus final : public EngineModule {
 public:
  enum class Direction { Up, Down, Left, Right };

  // The module, joined to the engine on first call (the render module's install calls it).
  static UiFocus& instance();

  // Moves the focus (the first move only shows it); returns the canvas button focused after (null
  // when the focus is on an overlay's button or nowhere).
  Button* move(Direction direction);
  // Presses the focused button; false when none is shown or it cannot be pressed.
  bool submit();
  [[nodiscard]] Button* focused() const;
  [[nodiscard]] Slider* focusedSlider() const;
  // The label of the focused overlay button, or "".
  [[nodiscard]] const std::string& focusedOverlayButton() const { return overlayLabel_; }
  [[nodiscard]] bool visible() const { return visible_; }
  void hide() { visible_ = false; }

  void paint(UiDrawList& list, const glm::vec2& windowSize) const;

  void frameStart() override;
  void sceneUnloading(Scene& scene) override;
  void reset() override;

 private:
  struct Candidate {
    Button* button = nullptr;
    Slider* slider = nullptr;
    // An overlay's button: its label, its place in the panel, and what pressing it does.
    std::string label;
    int overlayIndex = -1;
    std::function<void()> press;
    glm::vec2 centre{0.0F};
    glm::vec2 size{0.0F};
    float scale = 1.0F;
  };
  [[nodiscard]] static std::vector<Candidate> candidates(const glm::vec2& windowSize);
  [[nodiscard]] static bool driving();

  [[nodiscard]] bool isFocus(const Candidate& c) const;
  void focusOn(const Candidate& c);

  std::weak_ptr<Component> focused_;
  std::weak_ptr<Component> slider_;
  std::string overlayLabel_;
  int overlayIndex_ = -1;
  bool visible_ = false;
};

}  // namespace engine
