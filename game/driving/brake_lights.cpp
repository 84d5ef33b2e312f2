/*
 * Works out anew on every update whether the car on this object counts as braking, and touches the
 * lamp meshes only when that answer changes.
 */
#include "game/driving/brake_lights.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_controller.h"

DRIVETIME_REGISTER_COMPONENT(BrakeLights)

void BrakeLights::fields(engine::Fields& f) {
  f("lights", lights);
  f("onColor", onColor);
  f("offColor", offColor);
  f.state("lit", lit_);
}

void BrakeLights::update() {
  const auto* car = gameObject().getComponent<engine::CarController>();
  const bool lit = car != nullptr && (car->stopped() || car->input.brake > 0.05F || car->input.handbrake);
  // `painted_` forces one pass on the first update: a car that starts unlit already matches
  // `lit_`, and its lamps would otherwise keep their scene colours.
  if (lit == lit_ && painted_) return;
  lit_ = lit;
  painted_ = true;
  for (const auto& light : lights) {
    if (!light) continue;
    if (auto* mesh = light->getComponent<engine::MeshRenderer>()) {
      mesh->color = lit ? onColor : offColor;
      mesh->emissive = lit;
    }
  }
}
