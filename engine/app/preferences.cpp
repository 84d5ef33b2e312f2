#include "engine/app/preferences.h"

#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/json_read.h"

namespace engine {
namespace {

struct Store {
  bool open = false;
  std::filesystem::path file;
  std::map<std::string, std::int64_t, std::less<>> values;
};

Store& store() {
  static Store s;
  return s;
}

Store& opened() {
  Store& s = store();
  if (!s.open) Preferences::open(Application::persistentDataPath() / Preferences::kFileName);
  return s;
}

std::optional<std::map<std::string, std::int64_t, std::less<>>> parseValues(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::map<std::string, std::int64_t, std::less<>>> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  const JsonRead parsed = readJsonText(text);
  if (!parsed.ok()) return fail(parsed.error());
  const Json& doc = parsed.value;
  if (!doc.is_object()) return fail("not a JSON object");
  std::map<std::string, std::int64_t, std::less<>> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
      values[key] = value.get<std::int64_t>();
    } else if (value.is_number_unsigned() &&
               value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      values[key] = static_cast<std::int64_t>(value.get<std::uint64_t>());
    } else {
      return fail(fmt::format("value of \"{}\" is not a 64-bit integer", key));
    }
  }
  return values;
}

// The values of the last good copy (a backup that parses), written back as the file; false when
// there is none.
bool restoreFromBackup(Store& s, const std::string& what) {
  const FileContents backup = readWholeFile(backupPathFor(s.file), kMaxStateFileBytes);
  if (!backup.ok()) return false;
  auto values = parseValues(backup.bytes, nullptr);
  if (!values) return false;
  s.values = std::move(*values);
  std::string error;
  if (!writeFileAtomic(s.file, backup.bytes, &error)) {
    log::error("Could not save preferences to {}: {}", s.file.string(), error);
  }
  log::warning("{}; restored the last good copy from {}", what, backupPathFor(s.file).string());
  return true;
}

}  // namespace

void Preferences::open(std::filesystem::path file) {
  Store& s = store();
  s.open = true;
  s.file = std::move(file);
  s.values.clear();

  const FileContents contents = readWholeFile(s.file, kMaxStateFileBytes);
  if (contents.status == ReadStatus::Missing) {
    // A save cut off between its two renames leaves only the backup: the last state saved.
    restoreFromBackup(s, "No preferences file at " + s.file.string());
    return;
  }
  std::string why = contents.reason;
  if (contents.ok()) {
    if (auto values = parseValues(contents.bytes, &why)) {
      s.values = std::move(*values);
      return;
    }
  }
  std::string moveError;
  if (const auto aside = moveAside(s.file, &moveError)) {
    const std::string what = fmt::format("Preferences file {} could not be loaded ({}); moved aside to {}",
                                         s.file.string(), why, aside->string());
    if (restoreFromBackup(s, what)) return;
    log::warning("{}, starting empty", what);
    save();
  } else {
    // The damaged file stays where it is; the next save replaces it.
    log::warning("Preferences file {} could not be loaded ({}); starting empty ({})", s.file.string(), why, moveError);
  }
}

void Preferences::close() {
  Store& s = store();
  s.open = false;
  s.file.clear();
  s.values.clear();
}

bool Preferences::isOpen() {
  return store().open;
}

const std::filesystem::path& Preferences::file() {
  return opened().file;
}

int Preferences::getInt(std::string_view key, int def) {
  const std::int64_t v = getInt64(key, def);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

void Preferences::setInt(std::string_view key, int value) {
  setInt64(key, value);
}

std::int64_t Preferences::getInt64(std::string_view key, std::int64_t def) {
  const Store& s = opened();
  const auto it = s.values.find(key);
  return it == s.values.end() ? def : it->second;
}

void Preferences::setInt64(std::string_view key, std::int64_t value) {
  Store& s = opened();
  const auto it = s.values.find(key);
  if (it == s.values.end()) {
    s.values.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool Preferences::hasKey(std::string_view key) {
  return opened().values.contains(key);
}

void Preferences::deleteKey(std::string_view key) {
  Store& s = opened();
  const auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

void Preferences::deleteAll() {
  opened().values.clear();
}

bool Preferences::save() {
  Store& s = opened();
  std::string error;
  // The file it replaces parsed when it was loaded or was written here: it stays as the backup.
  if (!replaceKeepingBackup(s.file, serialized(), &error)) {
    log::error("Could not save preferences to {}: {}", s.file.string(), error);
    return false;
  }
  return true;
}

bool Preferences::loadText(std::string_view text, std::string* error) {
  Store& s = opened();
  auto values = parseValues(text, error);
  if (!values) return false;
  s.values = std::move(*values);
  return true;
}

std::string Preferences::serialized() {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : opened().values) doc[key] = value;
  return doc.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
