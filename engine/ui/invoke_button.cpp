/*
 * Finds a Button, passes the press to its click() and reports the outcome as a ButtonPress, with a
 * separate value for a missing object and a missing button.
 */
#include "engine/ui/invoke_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace engine {

ButtonPress invokeButton(GameObject& object) {
  Button* b = object.getComponent<Button>();
  if (b == nullptr) return ButtonPress::NoButton;
  return b->click() ? ButtonPress::Clicked : ButtonPress::NotClickable;
}

ButtonPress invokeButton(std::string_view objectName) {
  GameObject* o = GameObject::find(objectName);
  if (o == nullptr) return ButtonPress::NoObject;
  return invokeButton(*o);
}

std::string_view describe(ButtonPress result) {
  switch (result) {
    case ButtonPress::Clicked: return "clicked";
    case ButtonPress::NoObject: return "no active object of that name";
    case ButtonPress::NoButton: return "the object has no button";
    case ButtonPress::NotClickable: return "the button is not interactable or not active";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new one lacks its text.
  return "?";
}

}  // namespace engine
