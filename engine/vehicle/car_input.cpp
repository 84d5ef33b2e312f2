/*
 * Hands each input to Fields by name, unclamped; CarController clamps the analogue ones.
 */
#include "engine/vehicle/car_input.h"

#include "engine/serial/fields.h"

namespace engine {

void CarInput::fields(Fields& f) {
  f("steer", steer);
  f("throttle", throttle);
  f("brake", brake);
  f("handbrake", handbrake);
  f("nitro", nitro);
}

}  // namespace engine
