/*
 * Projects a position onto each road's centre line and keeps the closest result, comparing
 * distances in X and Z only.
 */
#include "game/gameplay/road_point.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

std::optional<RoadPoint> NearestRoadPoint(const engine::GameObject& root, const glm::vec3& from) {
  float best = std::numeric_limits<float>::infinity();
  std::optional<RoadPoint> nearest;
  root.walk(false, [&](const engine::GameObject& o) {
    if (o.name() != "Road") return;
    const engine::Transform& t = o.transform();
    glm::vec3 axis = t.forward();
    axis.y = 0.0F;
    // A road pointing straight up or down has no level direction to normalize.
    if (glm::length(axis) < 1e-4F) return;
    axis = glm::normalize(axis);
    const float half = t.lossyScale().z * 0.5F;
    const glm::vec3 centre = t.position();
    const glm::vec3 flat(from.x, centre.y, from.z);
    // The clamp stops at the road's ends: on a road 40 long, a car 35 past the centre gets the
    // point at 20.
    const glm::vec3 point = centre + axis * std::clamp(glm::dot(flat - centre, axis), -half, half);
    const float d = glm::distance(glm::vec2(point.x, point.z), glm::vec2(from.x, from.z));
    if (d < best) {
      best = d;
      nearest = RoadPoint{point, axis};
    }
  });
  return nearest;
}
