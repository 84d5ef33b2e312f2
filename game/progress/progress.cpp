/*
 * Reads and changes the one progress record, creating it on first use. The setters alter the
 * record in memory and save in the same call, so callers need no separate save.
 */
#include "game/progress/progress.h"

#include "engine/core/saturating.h"
#include "game/progress/game_manager.h"
#include "game/progress/zelko_save_load.h"

// InitializeGame() fills the instance, so the dereference is valid. The returned reference must
// not be kept across reset(), which replaces the object.
SaveData& Progress::record() {
  if (!SaveData::Instance) GameManager::InitializeGame();
  return *SaveData::Instance;
}

std::int32_t Progress::coins() {
  return record().Coins;
}
std::int32_t Progress::level() {
  return record().Level;
}
bool Progress::isSoundOn() {
  return record().IsSoundOn;
}

// The sign is tested before the cast, and the size before the access.
bool Progress::ownsCar(std::int32_t index) {
  const auto& cars = record().Cars;
  return index >= 0 && static_cast<std::size_t>(index) < cars.size() && cars[static_cast<std::size_t>(index)].unlocked;
}

// The result tells whether the save succeeded; the coins are added in memory either way.
bool Progress::addCoins(std::int64_t amount) {
  SaveData& r = record();
  r.Coins = engine::saturatingAdd(r.Coins, amount);
  return zelko_SaveLoad::SaveProgress();
}

bool Progress::buyCar(std::int32_t index, std::int32_t price) {
  // An owned car is refused before any coins are taken, so nobody pays twice.
  if (index < 0 || ownsCar(index)) return false;
  SaveData& r = record();
  if (r.Coins < price) return false;
  r.Coins = engine::saturatingAdd(r.Coins, -static_cast<std::int64_t>(price));
  // A catalogue longer than the stored list: the entries up to this car are added, locked.
  const auto at = static_cast<std::size_t>(index);
  // With 3 stored entries, buying index 5 grows the list to 6 and leaves 3 and 4 locked.
  if (r.Cars.size() <= at) r.Cars.resize(at + 1);
  r.Cars[at].unlocked = true;
  zelko_SaveLoad::SaveProgress();
  return true;
}

void Progress::buildCarList(const std::vector<bool>& unlock) {
  SaveData& r = record();
  if (!r.FirstTime) return;
  r.InitializeCars(static_cast<std::int32_t>(unlock.size()), unlock);
  // Cleared before saving, so the stored record is no longer a fresh one.
  r.FirstTime = false;
  zelko_SaveLoad::SaveProgress();
}

void Progress::completeLevel(std::int32_t level) {
  SaveData& r = record();
  // Only the furthest level moves progress on: with 3 reached, finishing 2 changes nothing and
  // finishing 3 gives 4.
  if (level != r.Level) return;
  r.Level = engine::saturatingAdd(level, 1);
  zelko_SaveLoad::SaveProgress();
}

void Progress::setSoundOn(bool on) {
  record().IsSoundOn = on;
  zelko_SaveLoad::SaveProgress();
}

void Progress::reset() {
  SaveData::Instance.reset();
  // Deleted before LoadProgress(), which would otherwise read the old progress back.
  zelko_SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
}
