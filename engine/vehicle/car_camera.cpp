/*
 * Each late update finds a target, then either snaps or eases towards a point derived from
 * heading_, a flat unit direction kept between frames. The heading is eased before the position,
 * so the goal itself swings round behind a turning car. Neither heading_ nor placed_ passes
 * through fields().
 */
#include "engine/vehicle/car_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(CarCamera)

void CarCamera::fields(Fields& f) {
  f("target", target);
  f("distance", distance);
  f("height", height);
  f("lookHeight", lookHeight);
  f("smoothing", smoothing);
  f("rotationSmoothing", rotationSmoothing);
  f("snapDistance", snapDistance);
}

GameObject* CarCamera::currentTarget() const {
  // An unset or inactive target falls through to the tag search, which runs again on every call.
  if (GameObject* t = target.get(); t != nullptr && t->activeInHierarchy()) return t;
  for (GameObject* o : GameObject::findGameObjectsWithTag("Player")) {
    if (o->getComponent<CarController>() != nullptr) return o;
  }
  return nullptr;
}

glm::vec3 CarCamera::desiredPosition(const GameObject& t) const {
  return t.transform().position() - heading_ * distance + glm::vec3(0.0F, height, 0.0F);
}

void CarCamera::snap() {
  GameObject* t = currentTarget();
  if (t == nullptr) return;
  glm::vec3 f = t->transform().forward();
  f.y = 0.0F;
  // A target pointing straight up or down has no flat direction, so the previous heading stays.
  if (glm::length(f) > 1e-4F) heading_ = glm::normalize(f);
  transform().setPosition(desiredPosition(*t));
  transform().lookAt(t->transform().position() + glm::vec3(0.0F, lookHeight, 0.0F));
  placed_ = true;
}

void CarCamera::lateUpdate() {
  GameObject* t = currentTarget();
  if (t == nullptr) return;
  const glm::vec3 focus = t->transform().position() + glm::vec3(0.0F, lookHeight, 0.0F);
  // With the defaults this is 30 + 6.5 + 2.6 = 39.1 metres from the focus. Testing it before dt
  // lets the camera be placed even while paused.
  if (!placed_ || glm::distance(transform().position(), focus) > snapDistance + distance + height) {
    snap();
    return;
  }
  const float dt = Time::deltaTime();
  if (dt <= 0.0F) return;
  // Exponential easing: the same feel whatever the frame rate.
  glm::vec3 f = t->transform().forward();
  f.y = 0.0F;
  if (glm::length(f) > 1e-4F) {
    const float k = 1.0F - std::exp(-rotationSmoothing * dt);
    const glm::vec3 h = heading_ + (glm::normalize(f) - heading_) * k;
    if (glm::length(h) > 1e-4F) heading_ = glm::normalize(h);
  }
  const float k = 1.0F - std::exp(-smoothing * dt);
  const glm::vec3 p = transform().position();
  transform().setPosition(p + (desiredPosition(*t) - p) * k);
  transform().lookAt(focus);
}

}  // namespace engine
