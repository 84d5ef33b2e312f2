#include "engine/render/quality_settings.h"

#include "engine/app/preferences.h"

namespace engine::QualitySettings {

void load() {
  const int stored = Preferences::getInt(kKey, static_cast<int>(QualityMode::Auto));
  const bool known = stored >= static_cast<int>(QualityMode::Auto) && stored <= static_cast<int>(QualityMode::Low);
  set(known ? static_cast<QualityMode>(stored) : QualityMode::Auto, false);
}

void set(QualityMode mode, bool save) {
  QualityGovernor::instance().setMode(mode);
  if (!save) return;
  Preferences::setInt(kKey, static_cast<int>(mode));
  Preferences::save();
}

}  // namespace engine::QualitySettings
