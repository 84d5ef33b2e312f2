#pragma once
// The preference store: a few named integers that outlive the process (reward claim tallies, the
// time of the last free spin). Values live in memory; `save()` writes them all, atomically, to one
// small JSON file in the data directory, so a crash loses at most what was set since the last save
// and never what was saved before.
//
// A missing key reads as the caller's default. A file that cannot be read or parsed is moved aside
// (kept for inspection), a warning is logged and the store starts empty. Failures never reach the
// caller: they are logged and the game goes on.
//
// The store opens itself on first use at Application::persistentDataPath() / "preferences.json";
// `open()` chooses another file, `close()` forgets everything (tests).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  // Loads the store from `file` (replacing whatever was in memory, unsaved changes included).
  static void open(std::filesystem::path file);
  // Forgets the store without saving; the next use opens the default file again.
  static void close();
  [[nodiscard]] static bool isOpen();
  [[nodiscard]] static const std::filesystem::path& file();

  // 32-bit values. A stored value outside the 32-bit range reads as `def`.
  [[nodiscard]] static int getInt(std::string_view key, int def = 0);
  static void setInt(std::string_view key, int value);
  // 64-bit values, for seconds since the epoch past 2038.
  [[nodiscard]] static std::int64_t getInt64(std::string_view key, std::int64_t def = 0);
  static void setInt64(std::string_view key, std::int64_t value);

  [[nodiscard]] static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();

  // Writes every value to the file. Returns false (and logs an error) when the write failed; the
  // previous file is then left as it was and the values stay in memory for the next save.
  static bool save();

  // The file's text and its reverse, without touching the disk (fuzzing, tests). `loadText` replaces
  // the values in memory when `text` is a JSON object of integers; otherwise it returns false with
  // `error` set and leaves them alone.
  [[nodiscard]] static bool loadText(std::string_view text, std::string* error = nullptr);
  [[nodiscard]] static std::string serialized();
};

}  // namespace engine
