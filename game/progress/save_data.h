#pragma once
// The progress record: everything the player keeps from one run to the next. There is one live
// record, `SaveData::Instance`; it is replaced whole (first start, a failed digest check, the main
// menu's reset), never patched from outside, so users read `SaveData::Instance` at the moment of use
// and keep no pointer to the record. Every change that must survive is followed by
// zelko_SaveLoad::SaveProgress().
//
// The record's JSON form is one object whose keys follow the field order below, printed with a
// four-space indent. That text is also the digest input, so its form is fixed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/player_car.h"

namespace engine {
class Fields;
}

class SaveData {
 public:
  // The live record (null only between the reset's clear and the install of the fresh record).
  static inline std::unique_ptr<SaveData> Instance;

  // The defaults.
  SaveData() = default;
  // Every stored field but the digest, in field order; the digest stays empty.
  SaveData(bool firsttime, bool israted, std::int32_t levels, std::int32_t coins, std::vector<PlayerCar> playCars,
           bool isSoundOn);

  // Replaces the car list with `totalCars` entries, entry i open when unlock[i] is true. A count of 0
  // or less gives an empty list; entries that `unlock` does not reach are locked. Does not save.
  void InitializeCars(std::int32_t totalCars, const std::vector<bool>& unlock);

  // The pretty-printed JSON text of the record.
  [[nodiscard]] std::string ToJson() const;
  // Writes the values of a JSON text over this record's fields: a key the text lacks leaves its field
  // as it was, a key the record does not have is ignored. A text that is not a JSON object, is nested
  // too deep, or holds a value of the wrong type or range changes nothing and returns false with
  // `error` set.
  [[nodiscard]] bool OverwriteFromJson(std::string_view text, std::string* error = nullptr);

  // The stored fields, in file order: the file's reader and writer both walk this one list.
  void fields(engine::Fields& f);

  bool operator==(const SaveData&) const = default;

  bool FirstTime = true;
  bool isRated = false;
  std::int32_t Level = 1;
  std::int32_t Coins = 0;
  // An empty list stands for a list that was never built: both are stored as an empty array.
  std::vector<PlayerCar> Cars;
  bool IsSoundOn = true;
  std::string hashOfSaveData;
};
