#pragma once
// The row of three stars that a level's result and its tile both show.
#include <array>

#include "engine/core/color.h"

namespace engine {
class Label;
}

// Shows `stars` (0 to 3) earned: filled stars in `earned`, the rest as outlines in `missing`.
// A missing label (null) is skipped.
void showStars(const std::array<engine::Label*, 3>& labels, int stars, engine::Color earned, engine::Color missing);
