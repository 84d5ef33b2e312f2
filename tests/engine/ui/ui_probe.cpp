/*
 * Registers UiProbe so that scene text can name it as a component type.
 */
#include "ui_probe.h"

#include "engine/core/component_registry.h"

namespace ui_test {

DRIVETIME_REGISTER_COMPONENT(UiProbe)

}  // namespace ui_test
