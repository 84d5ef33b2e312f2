#pragma once
// Presses the button on an object as a player would: for test scripts and the executable's --script.
#include <string_view>

namespace engine {

class GameObject;

enum class ButtonPress { Clicked, NoObject, NoButton, NotClickable };

// Clicks the Button on this object.
ButtonPress invokeButton(GameObject& object);
// Clicks the Button on the active object of this name (GameObject::find).
ButtonPress invokeButton(std::string_view objectName);
[[nodiscard]] std::string_view describe(ButtonPress result);

}  // namespace engine
