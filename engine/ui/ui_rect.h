#pragma once
// An axis-aligned rectangle: a corner and a size. In layout (canvas units) the corner is the
// lower-left one and y grows upwards; in screen pixels it is the top-left one and y grows downwards.
#include <glm/glm.hpp>

namespace engine {

struct UiRect {
  glm::vec2 min{0.0F};
  glm::vec2 size{0.0F};

  [[nodiscard]] glm::vec2 max() const { return min + size; }
  [[nodiscard]] glm::vec2 center() const { return min + size * 0.5F; }
  // Edges included, so a point on a shared border hits both neighbours (the top one is drawn last).
  [[nodiscard]] bool contains(const glm::vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
