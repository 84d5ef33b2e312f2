#include "game/gameplay/zelko_finish.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/progress/game_manager.h"

void zelko_Finish::onTriggerEnter(engine::Collider& other) {
  // A car's colliders may sit on child objects; the tag is the car's, on the body's object.
  const engine::Rigidbody* body = other.attachedRigidbody();
  const bool tagged =
      other.gameObject().compareTag(kAcceptedTag) || (body != nullptr && body->gameObject().compareTag(kAcceptedTag));
  if (tagged) GameManager::Instance().TaskComplete();
}

DRIVETIME_REGISTER_COMPONENT(zelko_Finish)
