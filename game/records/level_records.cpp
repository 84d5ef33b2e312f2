/*
 * Keeps the won levels in one in-memory table and writes the whole table out after a recorded win
 * or a clear. Looking up a level and recording a win both go through load(), which reads the file
 * again only when the path has changed or the table was dropped. parse() decides whether a text is
 * accepted, for the file and its backup alike. save() does not load, so its callers must have put
 * the table in order first. The star and time functions at the end use no table.
 */
#include "game/records/level_records.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/json_read.h"
#include "engine/serial/sha256.h"

namespace {

using Json = nlohmann::ordered_json;

struct Table {
  // Tells a table that was read and found empty from one not read yet.
  bool loaded = false;
  std::filesystem::path file;  // where the table was read from: another data directory reads afresh
  std::map<int, LevelRecord> levels;
};

Table& table() {
  static Table t;
  return t;
}

// The digest depends on this exact text: the map gives ascending levels and ordered_json keeps the
// keys as inserted. Renaming or reordering a key makes the digests in existing files fail.
Json toJson(const std::map<int, LevelRecord>& levels, const std::string& hash) {
  Json list = Json::array();
  for (const auto& [level, r] : levels) {
    list.push_back(Json{{"level", level}, {"stars", r.stars}, {"bestTime", r.bestTime}, {"splits", r.splits}});
  }
  return Json{{"levels", list}, {"hashOfRecords", hash}};
}

std::string digestOf(const std::map<int, LevelRecord>& levels) {
  return engine::sha256Hex(toJson(levels, "").dump(4));
}

// A failed write is only logged; the table in memory keeps the change, and the next save that
// works writes it.
void save() {
  const auto& levels = table().levels;
  const std::string text = toJson(levels, digestOf(levels)).dump(4);
  std::string error;
  if (!engine::replaceKeepingBackup(LevelRecords::path(), text, &error)) {
    engine::log::error("Could not save the level records to {}: {}", LevelRecords::path().string(), error);
  }
}

// The table in a text, or the reason it is not one.
// `digestOnly`: the text is a records file whose digest does not match.
std::optional<std::map<int, LevelRecord>> parse(const std::string& bytes, std::string& why, bool& digestOnly) {
  digestOnly = false;
  const engine::JsonRead read = engine::readJsonText(bytes);
  if (!read.ok()) {
    why = read.error();
    return std::nullopt;
  }
  const auto& doc = read.value;
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array() || !doc.contains("hashOfRecords") ||
      !doc["hashOfRecords"].is_string()) {
    why = "not a records file";
    return std::nullopt;
  }
  std::map<int, LevelRecord> levels;
  for (const auto& e : doc["levels"]) {
    if (!e.is_object() || !e.contains("level") || !e["level"].is_number_integer() || !e.contains("stars") ||
        !e["stars"].is_number_integer() || !e.contains("bestTime") || !e["bestTime"].is_number() ||
        !e.contains("splits") || !e["splits"].is_array()) {
      why = "a level entry of the wrong shape";
      return std::nullopt;
    }
    const auto level = e["level"].get<long long>();
    const auto stars = e["stars"].get<long long>();
    const double best = e["bestTime"].get<double>();
    // The range tests come first, so the cast to int in the last one only sees a level that fits.
    // A level listed twice rejects the whole text, as does any other bad entry.
    if (level < 1 || level > 100000 || stars < 1 || stars > 3 || !std::isfinite(best) || best <= 0.0 ||
        levels.contains(static_cast<int>(level))) {
      why = fmt::format("level entry {} out of range", level);
      return std::nullopt;
    }
    LevelRecord r;
    r.stars = static_cast<int>(stars);
    r.bestTime = best;
    for (const auto& s : e["splits"]) {
      if (!s.is_number() || !std::isfinite(s.get<double>())) {
        why = fmt::format("a split time of level {} is not a number", level);
        return std::nullopt;
      }
      r.splits.push_back(s.get<double>());
    }
    levels[static_cast<int>(level)] = std::move(r);
  }
  // The digest is taken from the parsed values printed anew, not from the bytes read, so different
  // spacing in the file does not matter. By this point the shape has passed, which is why
  // digestOnly is set here alone.
  if (digestOf(levels) != doc["hashOfRecords"].get<std::string>()) {
    why = "its digest does not match its content";
    digestOnly = true;
    return std::nullopt;
  }
  return levels;
}

void load() {
  Table& t = table();
  const auto file = LevelRecords::path();
  if (t.loaded && t.file == file) return;
  // Set before reading, so a file that fails is dealt with once and not tried again on every
  // lookup.
  t.loaded = true;
  t.file = file;
  t.levels.clear();
  const engine::FileContents contents = engine::readWholeFile(file, engine::kMaxStateFileBytes);
  std::string why = contents.reason;
  bool digestOnly = false;
  if (contents.ok()) {
    if (auto levels = parse(contents.bytes, why, digestOnly)) {
      t.levels = std::move(*levels);
      return;
    }
  }
  // As for the progress file: a file that is missing, unreadable or not a records file is replaced
  // from the last good copy when that verifies; values changed under their digest are not.
  if (!digestOnly) {
    const engine::FileContents backup = engine::readWholeFile(engine::backupPathFor(file), engine::kMaxStateFileBytes);
    std::string backupWhy;
    bool backupDigest = false;
    if (backup.ok()) {
      if (auto levels = parse(backup.bytes, backupWhy, backupDigest)) {
        t.levels = std::move(*levels);
        std::string error;
        // The damaged file is moved away before the backup's bytes are written under its name,
        // since the write would otherwise replace it.
        if (contents.status != engine::ReadStatus::Missing) (void)engine::moveAside(file, &error);
        if (!engine::writeFileAtomic(file, backup.bytes, &error)) {
          engine::log::error("Could not restore the level records to {}: {}", file.string(), error);
        }
        if (contents.status != engine::ReadStatus::Missing) {
          engine::log::warning("Level records {} could not be loaded ({}); restored the last good copy from {}",
                               file.string(), why, engine::backupPathFor(file).string());
        }
        return;
      }
    }
  }
  // Nothing is written for a player without records; the file first appears with the first save.
  if (contents.status == engine::ReadStatus::Missing) return;
  // The backup goes before the file is moved aside: once the file is missing, the next load would
  // restore from any backup that verifies.
  if (digestOnly) {
    std::string error;
    if (!engine::removeFile(engine::backupPathFor(file), &error)) {
      engine::log::error("Could not delete the level records' backup: {}", error);
    }
  }
  std::string moveError;
  if (const auto aside = engine::moveAside(file, &moveError)) {
    engine::log::warning(
        "Level records {} could not be loaded ({}); moved aside to {}, stars and best times start afresh",
        file.string(), why, aside->string());
  } else {
    engine::log::warning(
        "Level records {} could not be loaded ({}) nor moved aside ({}); stars and best times start afresh",
        file.string(), why, moveError);
  }
}

}  // namespace

std::filesystem::path LevelRecords::path() {
  return engine::Application::persistentDataPath() / kFileName;
}

// Returns a copy, so the result stays valid after later wins, clear() or forget().
std::optional<LevelRecord> LevelRecords::find(int level) {
  load();
  const auto& levels = table().levels;
  if (auto it = levels.find(level); it != levels.end()) return it->second;
  return std::nullopt;
}

LevelRecords::Outcome LevelRecords::recordWin(int level, int stars, double seconds, const std::vector<double>& splits) {
  load();
  Outcome out;
  out.stars = std::clamp(stars, 1, 3);
  // A run that cannot be recorded still reports its own clamped stars; the table and the file stay
  // untouched.
  if (level < 1 || !std::isfinite(seconds) || seconds <= 0.0) {
    engine::log::warning("Level records: a win of level {} in {} s is not recorded", level, seconds);
    out.bestStars = out.stars;
    return out;
  }
  auto& levels = table().levels;
  auto it = levels.find(level);
  if (it == levels.end()) {
    levels[level] = LevelRecord{out.stars, seconds, splits};
    out.newBest = true;
    out.bestStars = out.stars;
  } else {
    LevelRecord& r = it->second;
    // Taken before the time below is overwritten, so the caller can work out the gain.
    out.previousBest = r.bestTime;
    // Stars and time improve separately: with 2 stars and 60 s stored, a run of 3 stars in 65 s
    // leaves 3 stars and 60 s. The splits follow the time, and an equal time changes neither.
    r.stars = std::max(r.stars, out.stars);
    if (seconds < r.bestTime) {
      r.bestTime = seconds;
      r.splits = splits;
      out.newBest = true;
    }
    out.bestStars = r.stars;
  }
  save();
  return out;
}

void LevelRecords::clear() {
  Table& t = table();
  // Marking the table as loaded for the current path keeps the next load() from reading the old
  // file back in.
  t.loaded = true;
  t.file = path();
  t.levels.clear();
  save();
}

void LevelRecords::forget() {
  table() = Table{};
}

// With 30 s left of 120 the share is 0.25, which still earns two stars. A level time of zero or
// less gives one star and avoids the division.
int starsForTimedWin(double secondsLeft, double levelSeconds) {
  if (levelSeconds <= 0.0) return 1;
  const double share = secondsLeft / levelSeconds;
  return share >= 0.5 ? 3 : share >= 0.25 ? 2 : 1;
}

// For a par of 40 s, 40 s earns three stars, 60 s two and anything slower one. Without a par every
// win earns three.
int starsForUntimedWin(double secondsTaken, double parSeconds) {
  if (parSeconds <= 0.0) return 3;
  return secondsTaken <= parSeconds ? 3 : secondsTaken <= 1.5 * parSeconds ? 2 : 1;
}

std::string formatRaceTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
  // Rounding to tenths before splitting carries into the minutes: 59.96 s becomes 600 tenths and
  // prints 1:00.0, not 0:60.0.
  const auto tenths = static_cast<long long>(std::llround(seconds * 10.0));
  return fmt::format("{}:{:02}.{}", tenths / 600, tenths / 10 % 60, tenths % 10);
}
