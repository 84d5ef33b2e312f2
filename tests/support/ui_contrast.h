#pragma once
// Reads a frame's UI draw list the way a player's eye does: for every text, what colour lies behind
// it (every shape drawn before it that covers the text, blended in order over the 3D picture) and
// the contrast ratio of the text against that (WCAG 2 relative luminance). The 3D picture behind
// the UI is not known here, so each text is measured over black and over white and the worse of
// the two counts: a text straight over the world must bring its own backing.
#include <string>
#include <vector>

#include "engine/render/ui_draw_list.h"

namespace testing_support {

struct TextContrast {
  std::string text;
  double ratio = 0.0;  // the lowest over the text's sample points and both backdrops
};

[[nodiscard]] double contrastRatio(const engine::Color& a, const engine::Color& b);
[[nodiscard]] std::vector<TextContrast> textContrasts(const engine::UiDrawList& list);

}  // namespace testing_support
