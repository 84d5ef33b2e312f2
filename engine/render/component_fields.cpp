#include "engine/render/component_fields.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"

namespace engine {

std::optional<double> numericField(Component& component, std::string_view field) {
  FieldWriter w;
  component.fields(w);
  const Json& all = w.result();
  auto it = all.find(std::string(field));
  if (it == all.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

Component* componentNamed(const GameObject& object, std::string_view typeName) {
  for (const auto& c : object.components()) {
    if (c->typeName() == typeName && !c->lifecycle().destroyed) return c.get();
  }
  return nullptr;
}

}  // namespace engine
