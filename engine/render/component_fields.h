#pragma once
// Reads one declared field of a component by name through its field list, for overlays that show
// another module's state (the HUD shows a nitro reserve) without depending on that module.
#include <optional>
#include <string_view>

namespace engine {

class Component;
class GameObject;

// The named numeric field's value, or nothing when the component has no such number.
[[nodiscard]] std::optional<double> numericField(Component& component, std::string_view field);
// The first component of that type name on the object, or nullptr.
[[nodiscard]] Component* componentNamed(const GameObject& object, std::string_view typeName);

}  // namespace engine
