#pragma once
// The player's quality choice (auto, high, low), kept in the preference store under "Quality"
// (0 auto, 1 high, 2 low; auto when never set or out of range) so it lasts across restarts, and
// handed to the adaptive-quality governor.
#include <string_view>

#include "engine/render/quality_governor.h"

namespace engine::QualitySettings {

inline constexpr std::string_view kKey = "Quality";

// Reads the stored choice into the governor (start-up).
void load();
// Sets the governor's mode at once; `save` also writes the preference store.
void set(QualityMode mode, bool save);

}  // namespace engine::QualitySettings
