// The writer process of the reliability tests. It starts the way the game does (load the progress
// file and the preference store from the data directory, once it owns the directory) and then
// saves states:
//   persist_writer loop DIR           saves state k+1, k+2, ... for ever, printing each k on
//                                      standard output once both files hold it (k = the loaded
//                                      coins); it is meant to be killed
//   persist_writer save DIR K [CARS]  saves state K (with CARS more cars) once
//   persist_writer claim DIR          claims the timed reward's prize 0 (50 coins) as the reward
//                                      panel does: the service and the claim handler of the game
// Exit status: 0 when every save went through, 1 when an error was logged, 2 on bad arguments, 3 when
// another process holds the data directory.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/app/data_dir_lock.h"
#include "engine/app/preferences.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/progress/zelko_save_load.h"
#include "game/rewards/integration_timed_rewards.h"
#include "sdk/rewards/timed_rewards.h"
#include "tests/reliability/persist_state.h"

namespace {

void start(const std::string& dir) {
  engine::Application::setPersistentDataPath(dir);
  // As the game: own the directory (which clears away what a killed save left) before reading it.
  if (engine::DataDirLock::acquire(dir) == engine::DataDirLock::Result::Taken) std::exit(3);
  SaveData::Instance = std::make_unique<SaveData>();
  zelko_SaveLoad::LoadProgress();
  engine::Preferences::open(engine::Application::persistentDataPath() / engine::Preferences::kFileName);
}

void saveState(std::int32_t k, int extraCars) {
  *SaveData::Instance = reliability::stateRecord(k, extraCars);
  zelko_SaveLoad::SaveProgress();
  engine::Preferences::setInt(reliability::kStateKey, k);
  engine::Preferences::save();
}

// The timed-reward service with one prize and the game's claim handler, on one object, started by a
// frame of the engine; then the claim of prize 0.
void claim() {
  engine::GameObject& holder = engine::GameObject::create("Rewards");
  auto& service = holder.addComponent<sdk::rewards::TimedRewards>();
  sdk::rewards::RewardEntry prize;
  prize.unit = "Coins";
  prize.reward = reliability::kClaimPrize;
  service.rewards = {prize};
  holder.addComponent<IntegrationTimedRewards>();
  engine::Engine::frame(1.0F / 60.0F);
  service.claimReward(0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  engine::log::Capture log;
  if (mode == "loop" && argc == 3) {
    start(argv[2]);
    std::int32_t k = SaveData::Instance->Coins;
    for (;;) {
      ++k;
      saveState(k, 0);
      if (!log.texts(engine::log::Level::Error).empty()) return 1;
      const std::string line = std::to_string(k) + "\n";
      if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
  }
  if (mode == "save" && (argc == 4 || argc == 5)) {
    start(argv[2]);
    saveState(static_cast<std::int32_t>(std::atoi(argv[3])), argc == 5 ? std::atoi(argv[4]) : 0);
    return log.texts(engine::log::Level::Error).empty() ? 0 : 1;
  }
  if (mode == "claim" && argc == 3) {
    start(argv[2]);
    claim();
    return log.texts(engine::log::Level::Error).empty() ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: persist_writer loop DIR | persist_writer save DIR K [CARS] | persist_writer claim DIR\n");
  return 2;
}
