/*
 * Prepares the progress record for a test and checks what ends up on disk. StartProcess writes the
 * file that the other helpers read, and the live record in SaveData::Instance is shared by all of
 * them.
 */
#include "menu_test.h"

#include <fstream>

#include "engine/audio/audio_clip_table.h"
#include "engine/audio/audio_listener.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"

namespace menus_test {

// Initialising must come first, as it provides the record that the next lines write to.
void MenuTest::StartProcess(int coins, int level) {
  GameManager::InitializeGame();
  SaveData::Instance->Coins = coins;
  SaveData::Instance->Level = level;
  zelko_SaveLoad::SaveProgress();
}

nlohmann::json MenuTest::progressFile() const {
  std::ifstream in(dataDir() / zelko_SaveLoad::kFileName);
  if (!in) return nullptr;
  // With exceptions off, malformed text gives a discarded value instead of throwing; only a
  // missing file gives null.
  return nlohmann::json::parse(in, nullptr, false);
}

bool MenuTest::progressFileIsValid() {
  const nlohmann::json before = progressFile();
  if (before.is_null()) return false;
  // Earlier warnings would count as a mismatch, so the test's log is wiped here.
  log.clear();
  // The live record is set aside during the trial load and put back afterwards, so the caller's
  // state and pointers into it survive.
  auto saved = std::move(SaveData::Instance);
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  const bool warned = !log.texts(engine::log::Level::Warning).empty();
  SaveData::Instance = std::move(saved);
  return !warned && progressFile() == before;
}

void MenuTest::Restart() {
  GameManager::ResetForTests();
}

void MenuTest::AddClickClip() {
  engine::AudioClipData clip;
  clip.name = "test-click";
  clip.length = 0.05F;
  engine::AudioClipTable::add(clip);
}

}  // namespace menus_test
