/*
 * Makes weak references from raw pointers through the target's own weak_from_this(), so holding
 * one doesn't keep the object or component alive.
 */
#include "engine/core/object_ref.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) {
  if (object != nullptr) ptr_ = object->weak_from_this();
}

ComponentRefBase::ComponentRefBase(Component* c) {
  setBase(c);
}

void ComponentRefBase::setBase(Component* c) {
  if (c != nullptr) {
    ptr_ = c->weak_from_this();
  } else {
    ptr_.reset();
  }
}

}  // namespace engine
