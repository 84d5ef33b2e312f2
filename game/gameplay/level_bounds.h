#pragma once
// The playable area of a level or of the town, found from what is built there rather than authored
// apart (the layouts change; their bounds follow): the union of the world boxes of every solid box
// collider under the area's root, the ground first among them. A car beyond its edges by more than
// `margin`, or more than `fallDepth` below its lowest point, has left the world.
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

class LevelBounds {
 public:
  static constexpr float kMargin = 3.0F;
  static constexpr float kFallDepth = 3.0F;

  enum class Place { Inside, Beyond, Below };

  // Empty (everything is inside) when the root holds no solid box.
  [[nodiscard]] static LevelBounds of(const engine::GameObject& root);

  [[nodiscard]] bool empty() const { return empty_; }
  [[nodiscard]] const glm::vec3& min() const { return min_; }
  [[nodiscard]] const glm::vec3& max() const { return max_; }
  [[nodiscard]] Place placeOf(const glm::vec3& point, float margin = kMargin, float fallDepth = kFallDepth) const;

 private:
  bool empty_ = true;
  glm::vec3 min_{0.0F};
  glm::vec3 max_{0.0F};
};
