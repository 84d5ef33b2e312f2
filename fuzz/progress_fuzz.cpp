// The progress loader on any bytes. Three rounds per input:
// 1. the record parser alone: whatever it accepts prints and reads back as the same record;
// 2. the whole loader on the bytes as a file: it ends with a progress file that loads cleanly;
// 3. the whole loader on the same values stamped with their true digest, so that the fuzzer gets
//    past the digest check and the values reach the live record: they must arrive unchanged.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/sha256.h"
#include "fuzz/fuzz_support.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"

namespace {

std::filesystem::path progressFile() {
  return fuzz::scratchDir() / zelko_SaveLoad::kFileName;
}

void put(const std::string& bytes) {
  std::ofstream(progressFile(), std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh start must find a valid file: loading it again changes nothing and resets nothing.
void expectCleanReload(const SaveData& expected, const char* what) {
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  fuzz::check(*SaveData::Instance == expected, what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  engine::Application::setPersistentDataPath(fuzz::scratchDir());

  SaveData parsed;
  const bool accepted = parsed.OverwriteFromJson(bytes);
  if (accepted) {
    SaveData again;
    fuzz::check(again.OverwriteFromJson(parsed.ToJson()), "printed record does not parse");
    fuzz::check(again == parsed, "printed record reads back different");
  }

  fuzz::emptyScratchDir();
  put(bytes);
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  const SaveData afterRaw = *SaveData::Instance;
  expectCleanReload(afterRaw, "the file left by a load does not load cleanly");

  if (accepted) {
    fuzz::emptyScratchDir();
    SaveData stamped = parsed;
    stamped.hashOfSaveData.clear();
    stamped.hashOfSaveData = engine::sha256Hex(stamped.ToJson());
    // Restamp the input's own text where it is an object, so its layout and unknown keys stay.
    auto doc = nlohmann::ordered_json::parse(bytes, nullptr, false);
    doc["hashOfSaveData"] = stamped.hashOfSaveData;
    put(doc.dump());
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    fuzz::check(*SaveData::Instance == stamped, "stamped values did not arrive unchanged");
    expectCleanReload(stamped, "stamped file does not reload");
  }
  return 0;
}
