// Every kind of broken file, for the progress file and the preference file: each truncation, each
// single-byte change (every bit flip and a zero byte at every position), zero bytes of the same size,
// an empty file, a directory, a pipe or an unreadable file in its place, and JSON nested 100,000
// deep. Each must end as the rules say: the same values when the damage changed nothing that counts;
// for the progress file, a digest mismatch resets to the defaults; anything that cannot be read or
// parsed is moved aside (kept byte for byte) and replaced by the defaults. Never a crash or a hang,
// and what is left on disk loads cleanly at the next start.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "tests/reliability/reliability_support.h"

namespace {

using namespace reliability;
using engine::log::Level;

// Parsing, not durability, is under test here: a memory file system keeps thousands of loads fast.
fs::path fastBase() {
  return fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
}

std::vector<std::pair<std::string, std::string>> damagedCopies(const std::string& good) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t n = 0; n < good.size(); ++n)
    out.emplace_back("truncated to " + std::to_string(n), good.substr(0, n));
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string s = good;
      s[i] = static_cast<char>(s[i] ^ (1 << bit));
      out.emplace_back("bit " + std::to_string(bit) + " of byte " + std::to_string(i), s);
    }
    std::string z = good;
    z[i] = '\0';
    out.emplace_back("zero byte at " + std::to_string(i), z);
  }
  out.emplace_back("zero bytes of the same size", std::string(good.size(), '\0'));
  out.emplace_back("nested 100000 deep", std::string(100000, '[') + std::string(100000, ']'));
  out.emplace_back("objects nested 100000 deep", [] {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += "{\"a\":";
    return s + "1" + std::string(100000, '}');
  }());
  return out;
}

std::vector<std::string> asideFiles(const fs::path& dir, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(name + ".broken-")) out.push_back(e.path().string());
  }
  return out;
}

SaveData defaultsWithDigest() {
  SaveData d;
  d.hashOfSaveData = engine::sha256Hex(SaveData().ToJson());
  return d;
}

class BrokenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setPersistentDataPath(dir_.path());
    engine::Preferences::close();
  }
  void TearDown() override {
    SaveData::Instance.reset();
    engine::Preferences::close();
  }
  [[nodiscard]] fs::path progressFile() const { return dir_ / zelko_SaveLoad::kFileName; }
  [[nodiscard]] fs::path prefsFile() const { return dir_ / engine::Preferences::kFileName; }

  // The good progress file and the record it holds.
  std::pair<std::string, SaveData> goodProgress() {
    dir_.clear();
    SaveData::Instance = std::make_unique<SaveData>(stateRecord(7));
    zelko_SaveLoad::SaveProgress();
    return {engine::readWholeFile(progressFile()).bytes, *SaveData::Instance};
  }

  // Loads `bytes` as the progress file and checks the outcome; returns which rule applied.
  std::string loadProgress(const std::string& what, const std::string& bytes, const SaveData& good) {
    dir_.clear();
    std::ofstream(progressFile(), std::ios::binary) << bytes;
    engine::log::Capture log;
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    const auto warnings = log.texts(Level::Warning);
    EXPECT_TRUE(log.texts(Level::Error).empty()) << what;
    EXPECT_LE(warnings.size(), 1u) << what;
    const auto aside = asideFiles(dir_.path(), zelko_SaveLoad::kFileName);
    std::string outcome;
    if (warnings.empty()) {
      outcome = "accepted";
      EXPECT_EQ(*SaveData::Instance, good) << what;
      EXPECT_EQ(engine::readWholeFile(progressFile()).bytes, bytes) << what;
    } else if (warnings[0].find("does not match its digest") != std::string::npos) {
      outcome = "reset";
      EXPECT_EQ(*SaveData::Instance, defaultsWithDigest()) << what;
      EXPECT_TRUE(aside.empty()) << what;
    } else {
      outcome = "moved aside";
      EXPECT_EQ(*SaveData::Instance, defaultsWithDigest()) << what;
      EXPECT_NE(warnings[0].find("could not be loaded"), std::string::npos) << what << ": " << warnings[0];
      EXPECT_EQ(aside.size(), 1u) << what;
      if (aside.size() == 1) {
        EXPECT_EQ(engine::readWholeFile(aside[0]).bytes, bytes) << what;
      }
    }
    // The next start finds a good file and changes nothing.
    const SaveData after = *SaveData::Instance;
    log.clear();
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    EXPECT_EQ(*SaveData::Instance, after) << what;
    EXPECT_TRUE(log.texts(Level::Warning).empty()) << what;
    return outcome;
  }

  // Opens `bytes` as the preference file; the values are whatever the text holds, or none.
  std::string openPrefs(const std::string& what, const std::string& bytes) {
    dir_.clear();
    std::ofstream(prefsFile(), std::ios::binary) << bytes;
    engine::log::Capture log;
    engine::Preferences::open(prefsFile());
    const auto warnings = log.texts(Level::Warning);
    EXPECT_TRUE(log.texts(Level::Error).empty()) << what;
    EXPECT_LE(warnings.size(), 1u) << what;
    std::string outcome;
    if (warnings.empty()) {
      outcome = "accepted";
      const auto doc = nlohmann::json::parse(bytes, nullptr, false);
      EXPECT_TRUE(doc.is_object()) << what;
      EXPECT_EQ(engine::Preferences::serialized(), doc.dump(4)) << what;
      EXPECT_EQ(engine::readWholeFile(prefsFile()).bytes, bytes) << what;
    } else {
      outcome = "moved aside";
      EXPECT_EQ(engine::Preferences::serialized(), "{}") << what;
      EXPECT_EQ(engine::readWholeFile(prefsFile()).bytes, "{}") << what;
      const auto aside = asideFiles(dir_.path(), engine::Preferences::kFileName);
      EXPECT_EQ(aside.size(), 1u) << what;
      if (aside.size() == 1) {
        EXPECT_EQ(engine::readWholeFile(aside[0]).bytes, bytes) << what;
      }
    }
    const std::string values = engine::Preferences::serialized();
    engine::Preferences::open(prefsFile());
    EXPECT_EQ(engine::Preferences::serialized(), values) << what;
    return outcome;
  }

  ScratchDir dir_{fastBase()};
};

TEST_F(BrokenFiles, EveryDamagedProgressFile) {
  const auto [good, record] = goodProgress();
  std::map<std::string, int> outcomes;
  for (const auto& [what, bytes] : damagedCopies(good)) ++outcomes[loadProgress(what, bytes, record)];
  // Every kind of outcome occurs: harmless changes (whitespace, an unknown key) are accepted, value
  // changes fail the digest, the rest does not parse.
  EXPECT_GT(outcomes["accepted"], 0);
  EXPECT_GT(outcomes["reset"], 0);
  EXPECT_GT(outcomes["moved aside"], 0);
  std::printf("progress file: %zu bytes; accepted %d, digest reset %d, moved aside %d\n", good.size(),
              outcomes["accepted"], outcomes["reset"], outcomes["moved aside"]);
}

TEST_F(BrokenFiles, EveryDamagedPreferenceFile) {
  dir_.clear();
  engine::Preferences::open(prefsFile());
  engine::Preferences::setInt("daily_claims", 12);
  engine::Preferences::setInt64("last_spin", 4102444800LL);
  engine::Preferences::setInt(kStateKey, -7);
  ASSERT_TRUE(engine::Preferences::save());
  const std::string good = engine::readWholeFile(prefsFile()).bytes;
  std::map<std::string, int> outcomes;
  for (const auto& [what, bytes] : damagedCopies(good)) ++outcomes[openPrefs(what, bytes)];
  EXPECT_GT(outcomes["accepted"], 0);
  EXPECT_GT(outcomes["moved aside"], 0);
  std::printf("preference file: %zu bytes; accepted %d, moved aside %d\n", good.size(), outcomes["accepted"],
              outcomes["moved aside"]);
}

// Things in the file's place that are not a readable regular file.
TEST_F(BrokenFiles, NoFileThereButSomethingElse) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"an empty directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    for (const fs::path& file : {progressFile(), prefsFile()}) {
      dir_.clear();
      c.make(file);
      engine::log::Capture log;
      SaveData::Instance = std::make_unique<SaveData>();
      zelko_SaveLoad::LoadProgress();
      engine::Preferences::open(prefsFile());
      EXPECT_EQ(log.texts(Level::Warning).size(), 1u) << c.what << " as " << file.filename();
      EXPECT_EQ(asideFiles(dir_.path(), file.filename().string()).size(), 1u) << c.what;
      EXPECT_EQ(*SaveData::Instance, defaultsWithDigest()) << c.what;
      EXPECT_TRUE(fs::is_regular_file(file)) << c.what << ": defaults not written";
    }
  }
  // A dangling symbolic link is no file: a first start.
  dir_.clear();
  fs::create_symlink(dir_ / "nowhere", progressFile());
  engine::log::Capture log;
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  EXPECT_TRUE(log.contains("[info] No progress file yet, writing the defaults to " + progressFile().string()));
  EXPECT_EQ(progressState(dir_.path()), 0);
}

// A file the game may not read. Root reads everything, so as root the load runs in a child process
// that has given up root first.
TEST_F(BrokenFiles, AFileWithoutReadPermission) {
  const auto [good, record] = goodProgress();
  std::ofstream(prefsFile()) << R"({"a": 1})";
  ASSERT_EQ(::chmod(progressFile().c_str(), 0), 0);
  ASSERT_EQ(::chmod(prefsFile().c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);

  const auto loadBoth = [this] {
    engine::log::Capture log;
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    engine::Preferences::open(prefsFile());
    int bad = 0;
    if (*SaveData::Instance != defaultsWithDigest()) bad |= 1;
    if (log.texts(Level::Warning).size() != 2) bad |= 2;
    if (engine::Preferences::hasKey("a")) bad |= 4;
    return bad;
  };
  if (::geteuid() == 0) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
      ::_exit(loadBoth());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot drop root to test permissions";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 record not reset, 2 warnings missing, 4 store not empty";
  } else {
    EXPECT_EQ(loadBoth(), 0) << "bits: 1 record not reset, 2 warnings missing, 4 store not empty";
  }
  // Both files were kept, byte for byte, and replaced by the defaults.
  const auto progressAside = asideFiles(dir_.path(), zelko_SaveLoad::kFileName);
  ASSERT_EQ(progressAside.size(), 1u);
  ::chmod(progressAside[0].c_str(), 0600);
  EXPECT_EQ(engine::readWholeFile(progressAside[0]).bytes, good);
  EXPECT_EQ(asideFiles(dir_.path(), engine::Preferences::kFileName).size(), 1u);
  EXPECT_EQ(progressState(dir_.path()), 0);
}

}  // namespace
