#pragma once
// The progress front: how game code reads and changes the progress record. It keeps the record's
// rules in one place:
//   - every change is saved at once (a whole-file save through zelko_SaveLoad::SaveProgress);
//   - coin additions saturate at the 32-bit limit (engine::saturatingAdd), never wrap;
//   - a record that this process has not loaded yet is loaded first (the first-time
//     initialisation), so no caller dereferences a missing record or saves defaults over a
//     player's file.
// SaveData::Instance stays the live record; code outside game/progress goes through here.
#include <cstdint>
#include <vector>

#include "game/progress/save_data.h"

class Progress {
 public:
  // The live record, loaded from the progress file first when there is none yet.
  [[nodiscard]] static SaveData& record();

  [[nodiscard]] static std::int32_t coins();
  [[nodiscard]] static std::int32_t level();
  [[nodiscard]] static bool isSoundOn();
  [[nodiscard]] static bool ownsCar(std::int32_t index);

  // Adds `amount` (negative takes away) to the coins, held within the 32-bit range; saves. False
  // when the save failed (logged): the coins stay added to the live record, and the next save that
  // works writes them.
  static bool addCoins(std::int64_t amount);
  // The car at `index` bought for `price`: nothing changes (false) when it is owned already or the
  // balance is short. Coins and car are saved together, so a kill can never take one without the
  // other.
  static bool buyCar(std::int32_t index, std::int32_t price);
  // The first opening of the car selection: builds the car list from the catalogue's unlock flags,
  // clears FirstTime, saves. Does nothing once the list has been built.
  static void buildCarList(const std::vector<bool>& unlock);
  // `level` was completed: when it is the highest open level the next one opens; saves.
  static void completeLevel(std::int32_t level);
  static void setSoundOn(bool on);
  // The main menu's reset: the file and its backup deleted, the defaults installed and written.
  static void reset();
};
