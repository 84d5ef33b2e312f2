#pragma once
// Stars and best times, one entry per level the player has won, kept in their own file beside the
// progress file ("records.json"), so the progress file never changes shape.
//
// Rules (the progress file's, applied to this file):
//   - every change is written at once, atomically, the file it replaces kept as the last good copy
//     (engine::replaceKeepingBackup, "records.json.bak");
//   - the file carries the SHA-256 of its content ("hashOfRecords", over the text written with that
//     field empty) and is checked against it when read;
//   - a file that is missing, unreadable, not JSON or of the wrong shape is replaced from the last
//     good copy when that verifies; otherwise (and always for values changed under their digest,
//     whose copy is deleted too) a damaged file is moved aside, logged as a warning, and the table
//     starts empty; no file at all is an empty table. Only the records are lost: the progress file
//     is never read or written here.
// The table is read on first use in a process and kept; forget() drops it (a new process in tests).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct LevelRecord {
  int stars = 0;               // 1..3 for a won level
  double bestTime = 0.0;       // seconds of the fastest win
  std::vector<double> splits;  // the fastest win's time at each finish point, in order
};

class LevelRecords {
 public:
  static constexpr const char* kFileName = "records.json";

  // What a won run changed.
  struct Outcome {
    int stars = 0;         // stars of this run
    int bestStars = 0;     // the level's stars after it (never fewer than before)
    bool newBest = false;  // faster than the previous best (a first win counts)
    std::optional<double> previousBest;
  };

  [[nodiscard]] static std::optional<LevelRecord> find(int level);
  static Outcome recordWin(int level, int stars, double seconds, const std::vector<double>& splits);
  // Every record gone (the main menu's reset); the file is rewritten empty.
  static void clear();
  static void forget();
  [[nodiscard]] static std::filesystem::path path();
};

// Stars of a win: timed levels by the share of the level time left (half or more: three, a quarter
// or more: two, else one); untimed levels by the time taken against the level's par (within par:
// three, within one and a half pars: two, else one).
[[nodiscard]] int starsForTimedWin(double secondsLeft, double levelSeconds);
[[nodiscard]] int starsForUntimedWin(double secondsTaken, double parSeconds);
// "1:05.3" (minutes, seconds, tenths).
[[nodiscard]] std::string formatRaceTime(double seconds);
