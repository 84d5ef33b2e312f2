/*
 * Builds a world-axis-aligned box around the solid box colliders under a root, then classifies
 * points against it. The box is computed once by of, so anything moved or added afterwards needs a
 * new call.
 */
#include "game/gameplay/level_bounds.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

LevelBounds LevelBounds::of(const engine::GameObject& root) {
  LevelBounds b;
  root.walk(true, [&b](const engine::GameObject& o) {
    for (const auto* box : o.getComponents<engine::BoxCollider>()) {
      if (box->isTrigger) continue;
      const engine::Collider::Shape shape = box->shape();
      const glm::mat4 toWorld = o.transform().localToWorldMatrix();
      // The three low bits of `corner` pick the signs: 5 is binary 101 and gives (+, -, +). All
      // eight corners are needed because a rotated box can have its extremes at any of them.
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) != 0 ? 1.0F : -1.0F, (corner & 2) != 0 ? 1.0F : -1.0F,
                             (corner & 4) != 0 ? 1.0F : -1.0F);
        const glm::vec3 p = glm::vec3(toWorld * glm::vec4(shape.center + sign * shape.halfExtents, 1.0F));
        // The first corner replaces the zero defaults; merging with them would stretch the box to
        // the world origin.
        if (b.empty_) {
          b.min_ = b.max_ = p;
          b.empty_ = false;
        } else {
          b.min_ = glm::min(b.min_, p);
          b.max_ = glm::max(b.max_, p);
        }
      }
    }
  });
  return b;
}

LevelBounds::Place LevelBounds::placeOf(const glm::vec3& point, float margin, float fallDepth) const {
  if (empty_) return Place::Inside;
  // Depth is tested first, so a point both too low and past an edge counts as Below. Height above
  // the box is not limited.
  if (point.y < min_.y - fallDepth) return Place::Below;
  if (point.x < min_.x - margin || point.x > max_.x + margin || point.z < min_.z - margin ||
      point.z > max_.z + margin) {
    return Place::Beyond;
  }
  return Place::Inside;
}
