#include "game/progress/save_data.h"

#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "engine/serial/json_read.h"

using Json = engine::Json;

void SaveData::fields(engine::Fields& f) {
  // Declaration order is the file's key order, and so part of the digest input: never reorder.
  f("FirstTime", FirstTime);
  f("isRated", isRated);
  f("Level", Level);
  f("Coins", Coins);
  f("Cars", Cars);
  f("IsSoundOn", IsSoundOn);
  f("hashOfSaveData", hashOfSaveData);
}

SaveData::SaveData(bool firsttime, bool israted, std::int32_t levels, std::int32_t coins,
                   std::vector<PlayerCar> playCars, bool isSoundOn)
    : FirstTime(firsttime),
      isRated(israted),
      Level(levels),
      Coins(coins),
      Cars(std::move(playCars)),
      IsSoundOn(isSoundOn) {}

void SaveData::InitializeCars(std::int32_t totalCars, const std::vector<bool>& unlock) {
  std::vector<PlayerCar> cars;
  if (totalCars > 0) {
    const auto count = static_cast<std::size_t>(totalCars);
    if (unlock.size() < count) {
      engine::log::error("InitializeCars: {} cars but only {} unlock flags; the rest stay locked", totalCars,
                         unlock.size());
    }
    cars.reserve(count);
    for (std::size_t i = 0; i < count; ++i) cars.emplace_back(i < unlock.size() && unlock[i]);
  }
  Cars = std::move(cars);
}

std::string SaveData::ToJson() const {
  const Json doc = engine::toJson(const_cast<SaveData&>(*this));  // the writer only reads
  // A digest read from a damaged file may hold bytes that are not UTF-8; print them replaced rather
  // than fail, the digest check rejects such a record anyway.
  return doc.dump(4, ' ', false, Json::error_handler_t::replace);
}

bool SaveData::OverwriteFromJson(std::string_view text, std::string* error) {
  std::string why;
  auto fail = [&] {
    if (error != nullptr) *error = why;
    return false;
  };
  const engine::JsonRead parsed = engine::readJsonText(text);
  if (!parsed.ok()) {
    why = parsed.error();
    return fail();
  }
  const Json& doc = parsed.value;
  // Into a copy first, so that a bad value half-way leaves the record as it was.
  SaveData next = *this;
  const std::vector<std::string> errors = engine::overwriteFromJson(doc, next, "progress");
  if (!errors.empty()) {
    why = errors.front();
    return fail();
  }
  *this = std::move(next);
  return true;
}
