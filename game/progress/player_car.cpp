/*
 * Passes the entry's flag to the engine under its field name.
 */
#include "game/progress/player_car.h"

#include "engine/serial/fields.h"

void PlayerCar::fields(engine::Fields& f) {
  f("unlocked", unlocked);
}
