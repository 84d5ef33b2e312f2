/*
 * Moves a particle emitter to where a car enters the water and fires one burst there for each car
 * collider that enters.
 */
#include "game/gameplay/water_splash.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"

DRIVETIME_REGISTER_COMPONENT(WaterSplash)

void WaterSplash::fields(engine::Fields& f) {
  f("splash", splash);
  f("count", count);
  f.state("splashes", splashes_);
}

void WaterSplash::onTriggerEnter(engine::Collider& other) {
  // The car's collider may sit on a child object, so the body's object is asked first.
  const engine::Rigidbody* body = other.attachedRigidbody();
  const engine::GameObject& car = body != nullptr ? body->gameObject() : other.gameObject();
  if (car.getComponent<engine::CarController>() == nullptr || !splash) return;
  auto* particles = splash->getComponent<engine::ParticleSystem>();
  if (particles == nullptr) return;
  const glm::vec3 at = car.transform().position();
  const glm::vec3 surface = transform().position();
  // With the water at y = 3 the burst is at y = 3.2, whatever the car's height.
  splash->transform().setPosition({at.x, surface.y + 0.2F, at.z});
  particles->emit(count);
  ++splashes_;
}
