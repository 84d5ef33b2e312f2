/*
 * Registers Label and ties its members to their field names; no text is laid out here.
 */
#include "engine/ui/label.h"

#include "engine/core/component_registry.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Label)

void Label::fields(Fields& f) {
  f("text", text);
  f("color", color);
  f("fontSize", fontSize);
  f("alignment", alignment);
  f("wrap", wrap);
  f("backing", backing);
}

}  // namespace engine
