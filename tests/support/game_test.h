#pragma once
// A fresh game for each test: EngineTest's fresh engine (temporary data directory, seeded random,
// captured log, scene texts), plus the game's own start: its scene build list, and no game state,
// progress record or SDK state left from another test. Each layer's process state is reset through
// its one resetProcessState(), before and after the test.
#include "support/engine_test.h"

namespace testing_support {

class GameTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace testing_support
