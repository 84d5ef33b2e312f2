/*
 * Repaints both pairs of buttons every frame from the sound flag and the steering flag. Each pair
 * is driven by one flag and its negation, so exactly one side is drawn as active. The check mark
 * in the label text doubles as the record that shownActive reads back.
 */
#include "game/menus/settings_toggles.h"

#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"

DRIVETIME_REGISTER_COMPONENT(SettingsToggles)

namespace {

// The button's own label wins over a child's; only direct children are searched, and null means
// there is none.
engine::Label* labelOf(engine::GameObject& button) {
  if (auto* own = button.getComponent<engine::Label>()) return own;
  for (const auto& child : button.children()) {
    if (auto* l = child->getComponent<engine::Label>()) return l;
  }
  return nullptr;
}

// Strips one leading mark, if present, so that refresh can add it again without marks piling up
// frame after frame.
std::string_view withoutMark(std::string_view text) {
  const std::string_view mark = SettingsToggles::kCheckMark;
  return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

}  // namespace

void SettingsToggles::fields(engine::Fields& f) {
  f("soundOnButton", soundOnButton);
  f("soundOffButton", soundOffButton);
  f("steeringButton", steeringButton);
  f("arrowsButton", arrowsButton);
  f("activeColor", activeColor);
  f("idleColor", idleColor);
  f("activeLabelColor", activeLabelColor);
  f("idleLabelColor", idleLabelColor);
}

void SettingsToggles::start() {
  refresh();
}

void SettingsToggles::lateUpdate() {
  refresh();
}

bool SettingsToggles::shownActive(const engine::GameObject& button) {
  auto* label = labelOf(const_cast<engine::GameObject&>(button));
  return label != nullptr && std::string_view(label->text).starts_with(kCheckMark);
}

void SettingsToggles::refresh() {
  const bool soundOn = Progress::isSoundOn();
  const GameManager& game = GameManager::Instance();
  auto show = [this](const engine::ObjectRef& ref, bool active) {
    engine::GameObject* button = ref.get();
    if (button == nullptr) return;
    if (auto* image = button->getComponent<engine::Image>()) image->color = active ? activeColor : idleColor;
    if (auto* label = labelOf(*button)) {
      // Copied into its own string first, because the stripped view points into the label text
      // that the next line overwrites.
      const std::string bare(withoutMark(label->text));
      label->text = active ? kCheckMark + bare : bare;
      label->color = active ? activeLabelColor : idleLabelColor;
    }
  };
  show(soundOnButton, soundOn);
  show(soundOffButton, !soundOn);
  show(steeringButton, game.steeringControl);
  show(arrowsButton, !game.steeringControl);
}
