#pragma once
// The states that the reliability tests write: state k is a progress record whose every field is
// derived from k (coins = k), so a file that mixes two saves, or holds anything but a whole state,
// is told apart from a good one. The preference file holds the same k under one key.
#include <cstdint>
#include <string>
#include <vector>

#include "game/progress/save_data.h"

namespace reliability {

inline constexpr const char* kStateKey = "reliability_state";
// The prize the writer's timed-reward claim pays.
inline constexpr std::int32_t kClaimPrize = 50;

inline SaveData stateRecord(std::int32_t k, int extraCars = 0) {
  std::vector<PlayerCar> cars;
  const int count = k % 13 + extraCars;
  for (int i = 0; i < count; ++i) cars.emplace_back(((k >> (i % 31)) & 1) != 0);
  return SaveData(false, k % 3 == 0, 1 + k % 97, k, std::move(cars), k % 2 == 0);
}

// True when `record` is exactly state k (its digest aside).
inline bool isState(const SaveData& record, std::int32_t k, int extraCars = 0) {
  SaveData expected = stateRecord(k, extraCars);
  expected.hashOfSaveData = record.hashOfSaveData;
  return record == expected;
}

}  // namespace reliability
