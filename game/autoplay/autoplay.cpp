#include "game/autoplay/autoplay.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/vehicle/driving_controls.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/menus/scenes.h"
#include "game/menus/zelko_level_selection.h"
#include "game/menus/zelko_main_menu.h"
#include "game/menus/zelko_player_selection.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/services/vexa_ads.h"
#include "sdk/ads/mediation_manager.h"

namespace {

template <class T>
T* controller() {
  return engine::GameObject::findObjectOfType<T>();
}

bool shown(const engine::ObjectRef& panel) {
  return panel && panel->activeInHierarchy();
}

}  // namespace

void Autoplay::step() {
  if (finished_) return;
  const int scene = engine::SceneManager::activeScene().buildIndex();
  if (scene != lastScene_) {
    lastScene_ = scene;
    sceneFrames_ = 0;
    outcomeFrames_ = 0;
    acted_ = false;
  }
  ++sceneFrames_;
  // Only the scenes the run passes through on its way to a level can leave it stuck; a level ends
  // by its own clock, and the town (where a run started with --scene City stays) has no end.
  const bool passing =
      scene >= static_cast<int>(Scenes::SplashScreen) && scene <= static_cast<int>(Scenes::PlayerSelection);
  if (passing && sceneFrames_ > kStuckFrames) {
    engine::log::error("autoplay: still in scene '{}' after {} frames; stopping",
                       engine::SceneManager::activeScene().name(), sceneFrames_ - 1);
    stuck_ = true;
    finished_ = true;
    return;
  }
  // A pending load means the last move is under way; a full-screen ad covers the buttons until
  // it ends, as it would for a player.
  if (engine::SceneManager::pendingLoad()) return;
  if (VexaAds::_manager && VexaAds::_manager->isShowing()) return;
  switch (static_cast<Scenes>(scene)) {
    case Scenes::MainMenu: menu(); break;
    case Scenes::LevelSelection: levelSelection(); break;
    case Scenes::PlayerSelection: carSelection(); break;
    case Scenes::Gameplay: gameplay(); break;
    default: break;
  }
}

void Autoplay::menu() {
  if (acted_ || sceneFrames_ < kMenuPause) return;
  if (auto* m = controller<zelko_MainMenu>()) {
    acted_ = true;
    engine::log::info("autoplay: play");
    m->invoke("PlayBtn");
  }
}

void Autoplay::levelSelection() {
  if (acted_ || sceneFrames_ < kMenuPause) return;
  auto* s = controller<zelko_LevelSelection>();
  if (s == nullptr) return;
  const auto levels = static_cast<std::int32_t>(s->levelButtons().size());
  if (levels < 1) {
    engine::log::error("autoplay: the level selection offers no level");
    finished_ = true;
    return;
  }
  const std::int32_t open = Progress::level();
  std::int32_t level = options_.level > 0 ? options_.level : GameManager::Instance().CurrentLevel;
  if (options_.level <= 0 && levelsWon_ == 0 && attempts_ == 0) {
    level = open;
    // With every level won the highest open level is one past the last: there is nothing new to
    // play, so the last level is played once more and the run ends with it.
    if (open > levels) {
      engine::log::info("autoplay: all {} levels are won; replaying level {}", levels, levels);
      level = levels;
    }
  }
  level = std::clamp(level, 1, std::clamp(open, 1, levels));
  acted_ = true;
  engine::log::info("autoplay: level {}", level);
  s->invoke("PlayLevel", engine::MethodArg{level});
}

void Autoplay::carSelection() {
  if (acted_ || sceneFrames_ < kMenuPause) return;
  auto* s = controller<zelko_PlayerSelection>();
  if (s == nullptr) return;
  const std::int32_t want = Progress::ownsCar(options_.car) ? options_.car : 0;
  // Page to the car like a player would; give up after a full round.
  for (std::size_t tries = 0; s->shownCar() != want && tries <= s->Players.size(); ++tries) s->invoke("Next");
  acted_ = true;
  engine::log::info("autoplay: car {}", s->shownCar());
  s->invoke("PlayLevel");
}

void Autoplay::gameplay() {
  auto* c = controller<zelko_GameController>();
  if (c == nullptr) return;
  if (c->refusedSetUp()) {
    // The scene sends the player back to the main menu; playing it again would only repeat that.
    engine::log::error("autoplay: level {} cannot be played in this scene; stopping", c->currentLevelNumber());
    finished_ = true;
    return;
  }
  const Game_Dialogues& ui = c->Game_Elements;
  const bool won = shown(ui.LevelComplete);
  const bool lost = shown(ui.LevelFailed) || shown(ui.continueScreen);
  if (won || lost) {
    if (++outcomeFrames_ < kOutcomePause || acted_) return;
    acted_ = true;
    const std::int32_t level = c->currentLevelNumber();
    if (won) {
      ++levelsWon_;
      attempts_ = 0;
      engine::log::info("autoplay: level {} won", level);
      if (options_.level > 0 || level >= c->PlayableLevels) {
        finished_ = true;
        return;
      }
      c->invoke("NextLevel");
    } else {
      ++levelsLost_;
      engine::log::info("autoplay: level {} lost", level);
      if (++attempts_ >= kAttempts) {
        finished_ = true;
        return;
      }
      c->invoke("RetryLevel");
    }
    return;
  }
  outcomeFrames_ = 0;
  engine::GameObject* car = c->chosenCar();
  const Objectives_Info* objective = c->currentObjective();
  if (car == nullptr) return;
  auto* controls = car->getComponent<engine::DrivingControls>();
  if (controls == nullptr) return;
  controls->setAutopilot(true);
  if (objective != nullptr && objective->FinishPoint) {
    controls->setAutopilotTarget(objective->FinishPoint->transform().position());
  }
}
