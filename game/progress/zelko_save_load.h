#pragma once
// The progress file's operations. No state of its own: the record is SaveData::Instance and the
// path is rebuilt from the data directory on every use.
//
// Every save replaces the file atomically, so an interrupted save leaves the previous progress. A
// file whose values do not match their digest is reset to the defaults. A file that cannot be read
// or is not a progress record at all is moved aside (kept, never deleted), logged as a warning, and
// replaced by the defaults. Nothing here throws or reports to the caller; failures go to the log.
#include <string>
#include <string_view>

#include "game/progress/save_data.h"

class zelko_SaveLoad {
 public:
  static constexpr const char* kFileName = "progress.json";

  // Stamps the live record with its digest and writes the file; false (logged) when it could not.
  static bool SaveProgress();
  // Fills the live record from the file, or writes the defaults when there is none, and checks the
  // digest. The caller installs a fresh default record in SaveData::Instance first.
  static void LoadProgress();
  // Deletes the file if there is one.
  static void DeleteProgress();

  // The digest copy: a new record with the live record's stored values and an empty digest.
  [[nodiscard]] static SaveData SaveObjectCreator();
  // The digest input: the pretty text of a new digest copy.
  [[nodiscard]] static std::string SaveObjectJSON();
  // The digest text of `saveContent`.
  [[nodiscard]] static std::string HashGenerator(std::string_view saveContent);

 private:
  [[nodiscard]] static std::string GetSavePath();
};
