#include "recorder.h"

#include "engine/core/component_registry.h"

namespace testing_support {
DRIVETIME_REGISTER_COMPONENT(Recorder)
}
