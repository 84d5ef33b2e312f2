#include "game/progress/zelko_save_load.h"

#include <filesystem>
#include <system_error>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/sha256.h"

namespace {

constexpr const char* kNoFileText = "No progress file yet, writing the defaults to ";
constexpr const char* kMismatchText = "Progress file does not match its digest; progress reset to the defaults";
constexpr const char* kLoadedText = "Progress loaded from ";

// Loading with the caller's install missing is not a state to crash on: start from the defaults.
SaveData& liveRecord() {
  if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
  return *SaveData::Instance;
}

// The digest copy's values when there is no live record: the defaults, so that asking for the
// digest input never dereferences nothing.
const SaveData& recordOrDefaults() {
  static const SaveData defaults;
  return SaveData::Instance ? *SaveData::Instance : defaults;
}

}  // namespace

std::string zelko_SaveLoad::GetSavePath() {
  return (engine::Application::persistentDataPath() / kFileName).string();
}

SaveData zelko_SaveLoad::SaveObjectCreator() {
  const SaveData& live = recordOrDefaults();
  return SaveData(live.FirstTime, live.isRated, live.Level, live.Coins, live.Cars, live.IsSoundOn);
}

std::string zelko_SaveLoad::SaveObjectJSON() { return SaveObjectCreator().ToJson(); }

std::string zelko_SaveLoad::HashGenerator(std::string_view saveContent) { return engine::sha256Hex(saveContent); }

void zelko_SaveLoad::SaveProgress() {
  // Without a live record there is nothing to save, and writing the defaults would destroy the
  // player's file.
  if (!SaveData::Instance) {
    engine::log::error("Progress not saved: no progress record is loaded");
    return;
  }
  SaveData& live = *SaveData::Instance;
  live.hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string path = GetSavePath();
  std::string error;
  if (!engine::writeFileAtomic(path, live.ToJson(), &error)) {
    engine::log::error("Could not save progress to {}: {}", path, error);
  }
}

void zelko_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  const engine::FileContents contents = engine::readWholeFile(path, engine::kMaxStateFileBytes);
  if (contents.status == engine::ReadStatus::Missing) {
    engine::log::info("{}{}", kNoFileText, path);
    SaveProgress();
    return;
  }

  std::string why = contents.reason;
  if (!contents.ok() || !liveRecord().OverwriteFromJson(contents.bytes, &why)) {
    // Not a progress record at all: keep the file for whoever wants to look at it, start afresh.
    SaveData::Instance = std::make_unique<SaveData>();
    std::string moveError;
    if (const auto aside = engine::moveAside(path, &moveError)) {
      engine::log::warning("Progress file {} could not be loaded ({}); moved aside to {}, progress reset to the defaults",
                           path, why, aside->string());
      SaveProgress();
    } else {
      // Writing the defaults now would destroy the only copy; the next save point replaces it.
      engine::log::error("Progress file {} could not be loaded ({}) nor moved aside ({}); playing on the defaults",
                         path, why, moveError);
    }
    return;
  }

  const std::string digest = HashGenerator(SaveObjectJSON());
  if (digest != SaveData::Instance->hashOfSaveData) {
    SaveData::Instance = std::make_unique<SaveData>();
    DeleteProgress();
    SaveProgress();
    engine::log::warning("{}", kMismatchText);
  }
  engine::log::info("{}{}", kLoadedText, path);
}

void zelko_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::exists(status)) return;
  if (!std::filesystem::remove(path, ec) && ec) {
    engine::log::error("Could not delete progress file {}: {}", path, ec.message());
  }
}
