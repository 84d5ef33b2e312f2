#include "engine/render/quality_selector.h"

#include <cctype>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/quality_settings.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(QualitySelector)

void QualitySelector::fields(Fields& f) {
  f.state("mode", shown_);
  f.method("Next", [this] { Next(); });
}

void QualitySelector::onEnable() {
  show();
}

void QualitySelector::Next() {
  const int next = (static_cast<int>(QualityGovernor::instance().mode()) + 1) % 3;
  QualitySettings::set(static_cast<QualityMode>(next), true);
  show();
}

void QualitySelector::show() {
  const QualityMode mode = QualityGovernor::instance().mode();
  shown_ = static_cast<int>(mode);
  if (auto* label = gameObject().getComponentInChildren<Label>()) {
    std::string text(QualityGovernor::modeName(mode));
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->text = text;
  }
}

}  // namespace engine
