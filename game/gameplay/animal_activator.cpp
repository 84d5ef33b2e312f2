#include "game/gameplay/animal_activator.h"

#include <cstddef>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "game/progress/game_manager.h"

void AnimalActivator::fields(engine::Fields& f) {
  f("animals", animals);
}

void AnimalActivator::start() {
  const int index = GameManager::Instance().CurrentLevel - 1;
  // A level without a group of its own is a gap in the scene's data, not a reason to stop.
  if (index < 0 || static_cast<std::size_t>(index) >= animals.size() || !animals[static_cast<std::size_t>(index)]) {
    engine::log::warning("No animal group for level {}", index + 1);
    return;
  }
  animals[static_cast<std::size_t>(index)]->setActive(true);
}

DRIVETIME_REGISTER_COMPONENT(AnimalActivator)
