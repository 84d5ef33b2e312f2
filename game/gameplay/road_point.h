#pragma once
// The nearest point on the centre line of the roads under a root (objects named "Road", laid along
// their forward axis over their length), with the road's direction there. The town puts a car that
// left it back on the road with it, and a level's "back on the road" does the same.
#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

struct RoadPoint {
  glm::vec3 position{0.0F};   // on the centre line, at the road's height
  glm::vec3 direction{0.0F};  // along the road, level and of unit length
};

// None when the root holds no road.
std::optional<RoadPoint> NearestRoadPoint(const engine::GameObject& root, const glm::vec3& from);
