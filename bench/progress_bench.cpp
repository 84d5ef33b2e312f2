// The progress file: a whole save of a record with 20 cars next to a bare write + fsync + rename of
// the same bytes (the disk's fsync is the floor), the digest with both serialisations, and a load
// with its digest check.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"

namespace {

struct Dir {
  std::filesystem::path path;
  Dir() {
    std::string t = (std::filesystem::temp_directory_path() / "drivetime-bench-XXXXXX").string();
    if (char* p = mkdtemp(t.data())) path = p;
    engine::Application::setPersistentDataPath(path);
  }
  ~Dir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// The save and load lines would otherwise be timed too.
const bool quiet = [] {
  engine::log::configure({}, false);
  return true;
}();

void installRecord() {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->Coins = 123456;
  SaveData::Instance->Level = 7;
  SaveData::Instance->InitializeCars(20, std::vector<bool>(20, true));
}

void SaveProgress20Cars(benchmark::State& state) {
  Dir dir;
  installRecord();
  for (auto _ : state) zelko_SaveLoad::SaveProgress();
}
BENCHMARK(SaveProgress20Cars)->Unit(benchmark::kMicrosecond);

// The same bytes written the plainest crash-safe way, for comparison: write, fsync and rename,
// and optionally the fsync of the directory that makes the rename itself durable, as every save
// of ours does.
void bareWrites(benchmark::State& state, bool fsyncDirectory) {
  Dir dir;
  installRecord();
  zelko_SaveLoad::SaveProgress();
  std::ifstream in(dir.path / zelko_SaveLoad::kFileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string tmp = (dir.path / "bare.tmp").string();
  const std::string target = (dir.path / "bare.json").string();
  for (auto _ : state) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
      state.SkipWithError("write failed");
      break;
    }
    ::close(fd);
    ::rename(tmp.c_str(), target.c_str());
    if (fsyncDirectory) {
      const int dfd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
      ::fsync(dfd);
      ::close(dfd);
    }
  }
}

void BareWriteFsyncRename(benchmark::State& state) {
  bareWrites(state, false);
}
BENCHMARK(BareWriteFsyncRename)->Unit(benchmark::kMicrosecond);

void BareWriteFsyncRenameFsyncDir(benchmark::State& state) {
  bareWrites(state, true);
}
BENCHMARK(BareWriteFsyncRenameFsyncDir)->Unit(benchmark::kMicrosecond);

void DigestWithBothSerialisations(benchmark::State& state) {
  installRecord();
  for (auto _ : state) {
    std::string digest = zelko_SaveLoad::HashGenerator(zelko_SaveLoad::SaveObjectJSON());
    SaveData::Instance->hashOfSaveData = digest;
    benchmark::DoNotOptimize(SaveData::Instance->ToJson());
  }
}
BENCHMARK(DigestWithBothSerialisations)->Unit(benchmark::kMicrosecond);

void LoadAndVerify(benchmark::State& state) {
  Dir dir;
  installRecord();
  zelko_SaveLoad::SaveProgress();
  for (auto _ : state) {
    SaveData::Instance = std::make_unique<SaveData>();
    zelko_SaveLoad::LoadProgress();
    if (SaveData::Instance->Coins != 123456) {
      state.SkipWithError("the digest check failed");
      break;
    }
  }
}
BENCHMARK(LoadAndVerify)->Unit(benchmark::kMicrosecond);

}  // namespace
