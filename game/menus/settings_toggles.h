#pragma once
// Shows which choice of each settings pair is active: sound on or off, steering wheel or arrows.
// The active button is lit in the accent colour and its label gets a check mark; the other one is
// dimmed. The state is read every frame from where it lives (the progress record's sound flag,
// the game state's control scheme), so the look is right whatever changed it.
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class SettingsToggles : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(SettingsToggles)

 public:
  static constexpr const char* kCheckMark = "\u2713 ";

  void fields(engine::Fields& f) override;
  void start() override;
  void lateUpdate() override;

  engine::ObjectRef soundOnButton;
  engine::ObjectRef soundOffButton;
  engine::ObjectRef steeringButton;
  engine::ObjectRef arrowsButton;
  // White on either is above 4.5:1.
  engine::Color activeColor{0.102F, 0.4F, 0.8F, 1.0F};
  engine::Color idleColor{0.24F, 0.27F, 0.32F, 1.0F};
  engine::Color activeLabelColor = engine::Color::white();
  engine::Color idleLabelColor{0.78F, 0.81F, 0.86F, 1.0F};

  // Whether the button shows itself as the active choice (for tests and screenshots).
  [[nodiscard]] static bool shownActive(const engine::GameObject& button);

 private:
  void refresh();
};
