/*
 * Passes a wheel's settings by name to Fields, which the header only forward-declares.
 */
#include "engine/vehicle/wheel_settings.h"

#include "engine/serial/fields.h"

namespace engine {

void WheelSettings::fields(Fields& f) {
  f("position", position);
  f("radius", radius);
  f("steer", steer);
  f("drive", drive);
  f("visual", visual);
}

}  // namespace engine
