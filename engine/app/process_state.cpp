#include "engine/app/process_state.h"

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/app/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/screen.h"
#include "engine/render/ui_pointer.h"

namespace engine {

void resetProcessState() {
  // Scenes first: their components' onDestroy may still read the rest.
  Engine::reset();
  UiPointer::reset();
  Input::reset();
  Screen::reset();
  Preferences::close();
  Application::reset();
  // The seed a run gets without --seed.
  Random::seed(1);
}

}  // namespace engine
