#include "game/progress/save_data.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/serial/json_limits.h"

namespace {

using Json = nlohmann::ordered_json;

bool readBool(const Json& doc, const char* key, bool& out, std::string& why) {
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_boolean()) {
    why = fmt::format("\"{}\" is not true or false", key);
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool readInt32(const Json& doc, const char* key, std::int32_t& out, std::string& why) {
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  bool fits = false;
  if (it->is_number_unsigned()) {
    fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  } else if (it->is_number_integer()) {
    const std::int64_t v = it->get<std::int64_t>();
    fits = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
  }
  if (!fits) {
    why = fmt::format("\"{}\" is not a 32-bit integer", key);
    return false;
  }
  out = static_cast<std::int32_t>(it->get<std::int64_t>());
  return true;
}

bool readString(const Json& doc, const char* key, std::string& out, std::string& why) {
  const auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_string()) {
    why = fmt::format("\"{}\" is not a text", key);
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool readCars(const Json& doc, std::vector<PlayerCar>& out, std::string& why) {
  const auto it = doc.find("Cars");
  if (it == doc.end()) return true;
  if (!it->is_array()) {
    why = "\"Cars\" is not an array";
    return false;
  }
  std::vector<PlayerCar> cars;
  cars.reserve(it->size());
  for (std::size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    if (!entry.is_object()) {
      why = fmt::format("\"Cars\"[{}] is not an object", i);
      return false;
    }
    PlayerCar car;
    if (!readBool(entry, "unlocked", car.unlocked, why)) {
      why = fmt::format("\"Cars\"[{}]: {}", i, why);
      return false;
    }
    cars.push_back(car);
  }
  out = std::move(cars);
  return true;
}

}  // namespace

SaveData::SaveData(bool firsttime, bool israted, std::int32_t levels, std::int32_t coins,
                   std::vector<PlayerCar> playCars, bool isSoundOn)
    : FirstTime(firsttime), isRated(israted), Level(levels), Coins(coins), Cars(std::move(playCars)),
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
  Json doc = Json::object();
  doc["FirstTime"] = FirstTime;
  doc["isRated"] = isRated;
  doc["Level"] = Level;
  doc["Coins"] = Coins;
  Json cars = Json::array();
  for (const PlayerCar& car : Cars) cars.push_back(Json{{"unlocked", car.unlocked}});
  doc["Cars"] = std::move(cars);
  doc["IsSoundOn"] = IsSoundOn;
  doc["hashOfSaveData"] = hashOfSaveData;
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
  if (!engine::jsonDepthWithin(text)) {
    why = fmt::format("nested deeper than {} levels", engine::kMaxJsonDepth);
    return fail();
  }
  const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    why = "not valid JSON";
    return fail();
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return fail();
  }
  // Into a copy first, so that a bad value half-way leaves the record as it was.
  SaveData next = *this;
  if (!readBool(doc, "FirstTime", next.FirstTime, why) || !readBool(doc, "isRated", next.isRated, why) ||
      !readInt32(doc, "Level", next.Level, why) || !readInt32(doc, "Coins", next.Coins, why) ||
      !readCars(doc, next.Cars, why) || !readBool(doc, "IsSoundOn", next.IsSoundOn, why) ||
      !readString(doc, "hashOfSaveData", next.hashOfSaveData, why)) {
    return fail();
  }
  *this = std::move(next);
  return true;
}
