#pragma once
// The UI's reference frame as overlays use it: 1280 x 720 canvas units scaled uniformly to fit
// the window (the canvas grows along the longer side), origin top left, y down. Touch positions
// from Input are already in these units.
#include <algorithm>

#include <glm/glm.hpp>

#include "engine/render/screen.h"

namespace engine {

struct UiScale {
  float scale = 1.0F;                 // pixels per canvas unit
  glm::vec2 canvas{1280.0F, 720.0F};  // the canvas's size in canvas units

  [[nodiscard]] static UiScale current() {
    return of({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  }
  [[nodiscard]] static UiScale of(const glm::vec2& window) {
    UiScale s;
    s.scale = std::max(std::min(window.x / 1280.0F, window.y / 720.0F), 1e-3F);
    s.canvas = window / s.scale;
    return s;
  }
  [[nodiscard]] glm::vec2 toPixels(const glm::vec2& canvasPoint) const { return canvasPoint * scale; }
};

}  // namespace engine
