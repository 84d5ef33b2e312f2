#include "support/game_test.h"

#include "engine/core/scene_manager.h"
#include "game/menus/scenes.h"
#include "game/setup/process_state.h"
#include "sdk/common/process_state.h"

namespace testing_support {

void GameTest::SetUp() {
  ::resetProcessState();
  sdk::resetProcessState();
  EngineTest::SetUp();
  // The game's scenes, as the executable gives them at start-up.
  engine::SceneManager::setBuildList(SceneBuildList());
}

void GameTest::TearDown() {
  // The scenes go first: their components' onDestroy still reads the game state.
  EngineTest::TearDown();
  ::resetProcessState();
  sdk::resetProcessState();
}

}  // namespace testing_support
