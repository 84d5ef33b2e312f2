#pragma once
// A fixture for the reward panel: a main menu with its coin label and, beside it, one object
// holding the timed-reward service, a wheel, the timed free spin and the claim handlers, as the
// main menu's reward panel has them. The reward clock is fixed, the progress record is loaded
// from the test's data directory with 120 coins, and a "restart" reloads the scene with only what
// was saved.
#include <cstdint>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/app/application.h"
#include "engine/app/preferences.h"
#include "engine/core/game_object.h"
#include "engine/serial/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite_table.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_data.h"
#include "game/progress/zelko_save_load.h"
#include "game/rewards/timed_reward.h"
#include "sdk/rewards/clock.h"
#include "sdk/rewards/timed_rewards.h"
#include "support/game_test.h"

namespace rewards_test {

inline constexpr std::int64_t kStart = 1'893'456'000;  // 2030-01-01
inline constexpr std::int64_t kHour = 3600;
inline constexpr std::int64_t kCountdown = 3 * kHour;
// Press, delay (2 s), spin (1.5 s), settle (1 s), with room to spare.
inline constexpr float kWholeSpin = 5.0F;

class RewardSceneTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sdk::rewards::Clock::set(kStart);
    engine::SpriteData coin;
    coin.name = "coin";
    coin.width = 48;
    coin.height = 40;
    engine::SpriteTable::add(coin);
    GameManager::InitializeGame();
    SaveData::Instance->Coins = 120;
    zelko_SaveLoad::SaveProgress();
  }

  // The wheel rests at `angle` degrees: with no speed it stays there, so the angle picks the prize
  // (five slices: 50, 100, 250, 500, 1000 coins).
  void startScene(float angle = 0.0F, const std::string& timedRewardsExtra = "") {
    loadSceneText(fmt::format(R"({{"objects": [
      {{"id": "menu", "name": "MainMenu",
        "components": [{{"type": "zelko_MainMenu", "coinsText": "#coins", "isLiveMainMenu": false}}],
        "children": [{{"id": "coins", "name": "Coins", "components": [{{"type": "Label"}}]}}]}},
      {{"id": "rewards", "name": "Rewards",
        "components": [
          {{"type": "TimedRewards", "countdownSeconds": {}{},
            "rewards": [{{"unit": "Coins", "reward": 50, "sprite": "coin"}}, {{"unit": "Coins", "reward": 100}},
                        {{"unit": "Coins", "reward": 250}}, {{"unit": "Coins", "reward": 500}},
                        {{"unit": "Coins", "reward": 1000}}]}},
          {{"type": "RotatingSpin", "Circle": "#wheel", "NumberOfSlices": 5, "minTime": 1.5, "maxTime": 1.5,
            "currentSpeed": 0, "acceleration": 0}},
          {{"type": "TimedReward", "timer": "#timer", "SpinButton": "#spin", "RewardPanel": "#panel",
            "RewardPanelDescription": "#sentence", "PanelImageIcon": "#icon"}},
          {{"type": "IntegrationTimedRewards", "MainMenuManager": "#menu"}}],
        "children": [
          {{"id": "wheel", "name": "Wheel", "transform": {{"rotation": [0, 0, {}]}}}},
          {{"id": "timer", "name": "Timer", "components": [{{"type": "Label"}}]}},
          {{"id": "spin", "name": "SpinButton", "components": [{{"type": "Button"}}]}},
          {{"id": "panel", "name": "RewardPanel", "children": [
            {{"id": "icon", "name": "Icon", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}},
            {{"id": "sentence", "name": "Sentence", "components": [{{"type": "Label"}}]}}]}}]}}]}})",
                              kCountdown, timedRewardsExtra, angle));
    frames(1);
  }
  // A new run of the game: only what was saved survives.
  void restart(float angle = 0.0F) {
    const auto file = engine::Preferences::file();
    engine::Preferences::close();
    engine::Preferences::open(file);
    GameManager::ResetForTests();
    GameManager::InitializeGame();
    startScene(angle);
  }

  static engine::GameObject& object(const char* name) { return *engine::GameObject::find(name); }
  static TimedReward& timedReward() { return *engine::GameObject::findObjectOfType<TimedReward>(true); }
  static sdk::rewards::TimedRewards& service() { return *sdk::rewards::TimedRewards::instance(0); }
  static std::string timerText() { return engine::GameObject::find("Timer")->getComponent<engine::Label>()->text; }
  static bool buttonShown() {
    auto* b = engine::GameObject::findObjectOfType<engine::Button>(true);
    return b != nullptr && b->gameObject().activeSelf();
  }
  static bool press() { return engine::invokeButton("SpinButton") == engine::ButtonPress::Clicked; }
  static bool panelShown() { return engine::GameObject::find("RewardPanel") != nullptr; }
  static std::string coinLabel() { return engine::GameObject::find("Coins")->getComponent<engine::Label>()->text; }
  [[nodiscard]] int coinsInFile() const {
    const auto file = engine::readWholeFile(dataDir() / zelko_SaveLoad::kFileName);
    if (!file.ok()) return -1;
    return nlohmann::json::parse(file.bytes).at("Coins").get<int>();
  }
  // Presses the spin button and waits until the spin has been paid.
  void spinOnce() {
    EXPECT_TRUE(press());
    seconds(kWholeSpin);
  }
};

}  // namespace rewards_test
