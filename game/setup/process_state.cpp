#include "game/setup/process_state.h"

#include "game/progress/game_manager.h"
#include "game/records/level_records.h"

void resetProcessState() {
  // The game state and with it the live progress record. The ad service forgets its process-wide
  // objects itself when its component is destroyed, which the engine's reset does.
  GameManager::ResetForTests();
  // The stars and best times read from disk; the next use reads the file again.
  LevelRecords::forget();
}
