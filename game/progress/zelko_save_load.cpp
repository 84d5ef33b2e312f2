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

std::string zelko_SaveLoad::SaveObjectJSON() {
  return SaveObjectCreator().ToJson();
}

std::string zelko_SaveLoad::HashGenerator(std::string_view saveContent) {
  return engine::sha256Hex(saveContent);
}

bool zelko_SaveLoad::SaveProgress() {
  // Without a live record there is nothing to save, and writing the defaults would destroy the
  // player's file.
  if (!SaveData::Instance) {
    engine::log::error("Progress not saved: no progress record is loaded");
    return false;
  }
  SaveData& live = *SaveData::Instance;
  live.hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string path = GetSavePath();
  std::string error;
  // The file being replaced was verified (loaded and checked, or written by this process): it stays
  // beside the new one as the last good copy.
  if (!engine::replaceKeepingBackup(path, live.ToJson(), &error)) {
    engine::log::error("Could not save progress to {}: {}", path, error);
    return false;
  }
  return true;
}

namespace {

// The last good copy, when it verifies (parses and matches its digest): installed as the live record
// and written back as the progress file. False, with nothing changed, when there is none that does.
bool restoreFromBackup(const std::string& path, const std::string& what) {
  const engine::FileContents backup = engine::readWholeFile(engine::backupPathFor(path), engine::kMaxStateFileBytes);
  if (!backup.ok()) return false;
  auto record = std::make_unique<SaveData>();
  if (!record->OverwriteFromJson(backup.bytes)) return false;
  const SaveData copy(record->FirstTime, record->isRated, record->Level, record->Coins, record->Cars,
                      record->IsSoundOn);
  if (zelko_SaveLoad::HashGenerator(copy.ToJson()) != record->hashOfSaveData) return false;
  SaveData::Instance = std::move(record);
  // Copied, not renamed: the backup stays until the next save has a verified file to put there.
  std::string error;
  if (!engine::writeFileAtomic(path, backup.bytes, &error)) {
    engine::log::error("Could not save progress to {}: {}", path, error);
  }
  engine::log::warning("{}; restored the last good copy from {}", what, engine::backupPathFor(path).string());
  return true;
}

}  // namespace

void zelko_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  const engine::FileContents contents = engine::readWholeFile(path, engine::kMaxStateFileBytes);
  if (contents.status == engine::ReadStatus::Missing) {
    // A save cut off between its two renames leaves only the backup: that is the last state saved.
    if (restoreFromBackup(path, "No progress file at " + path)) {
      engine::log::info("{}{}", kLoadedText, path);
      return;
    }
    engine::log::info("{}{}", kNoFileText, path);
    SaveProgress();
    return;
  }

  std::string why = contents.reason;
  if (!contents.ok() || !liveRecord().OverwriteFromJson(contents.bytes, &why)) {
    // Not a progress record at all: keep the file for whoever wants to look at it, then go on from
    // the last good copy if there is one, else afresh.
    SaveData::Instance = std::make_unique<SaveData>();
    std::string moveError;
    if (const auto aside = engine::moveAside(path, &moveError)) {
      const std::string what =
          fmt::format("Progress file {} could not be loaded ({}); moved aside to {}", path, why, aside->string());
      if (restoreFromBackup(path, what)) {
        engine::log::info("{}{}", kLoadedText, path);
        return;
      }
      engine::log::warning("{}, progress reset to the defaults", what);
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
    // Values changed under their digest are discarded, the backup with them: no partial recovery.
    SaveData::Instance = std::make_unique<SaveData>();
    DeleteProgress();
    SaveProgress();
    engine::log::warning("{}", kMismatchText);
  }
  engine::log::info("{}{}", kLoadedText, path);
}

void zelko_SaveLoad::DeleteProgress() {
  const std::string path = GetSavePath();
  // The backup first: a crash in between must not leave a backup that the next load would restore.
  for (const std::filesystem::path& file : {engine::backupPathFor(path), std::filesystem::path(path)}) {
    std::string error;
    if (!engine::removeFile(file, &error))
      engine::log::error("Could not delete progress file {}: {}", file.string(), error);
  }
}
