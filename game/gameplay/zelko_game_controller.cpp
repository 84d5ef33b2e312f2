/*
 * Runs one level of the gameplay scene, from placing the chosen car to the win or loss panel.
 * start() leads to Init, which checks the scene before the set-up methods rely on it. From then on
 * OnLevelCheck reads the objective count and status from GameManager and either shows the next
 * finish point or begins the ending, which OnLevelStatus plays out as a routine; reviveMe can take
 * back a loss. The flags refused, ending and endPanelShown_ decide which calls are still obeyed,
 * and FinishCount tells which objective is current.
 */
#include "game/gameplay/zelko_game_controller.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/color.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/serial/fields.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"
#include "game/services/vexa_ads.h"

#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "engine/vehicle/driving_controls.h"
#include "game/driving/on_screen_controls.h"
#include "game/gameplay/loss_reason.h"

namespace {

constexpr const char* kNoObjectives = "No Objectives have been defined in the inspector !";
// OnLevelStatus stops the car with this drag; reviveMe puts kDrivingDrag back.
constexpr float kBrakingDrag = 5.0F;
constexpr float kDrivingDrag = 0.05F;
// Longer than kPanelSettleSeconds, so the bar is still filling when OnLevelStatus stops the game
// clock.
constexpr float kBarTweenSeconds = 2.5F;
constexpr float kPanelSettleSeconds = 0.5F;
constexpr int kSoundEffectPriority = 128;

// The "00" number format: at least two digits, the sign in front.
std::string twoDigits(int n) {
  // 5 gives "05", 125 gives "125" and -5 gives "-05". The sign is split off because the width of
  // two would count it and give "-5".
  return n < 0 ? fmt::format("-{:02}", -n) : fmt::format("{:02}", n);
}

const char* rewardTypeName(RewardTypes type) {
  return type == RewardTypes::Coins ? "Coins" : "Other";
}

// The car is braked and released through its rigid body.
void setCarBody(engine::GameObject* car, float drag, bool releaseKinematic) {
  auto* body = car != nullptr ? car->getComponent<engine::Rigidbody>() : nullptr;
  if (body == nullptr) return;
  // zelko_Fail makes a sinking car kinematic. The ending passes false, so the car stays held under
  // water; reviveMe passes true, so it can drive again.
  if (releaseKinematic) body->setKinematic(false);
  body->setDrag(drag);
}

// Runs on unscaled time, so it finishes while the ended level's game time stands still.
void tweenFill(engine::Image& image, float to, float seconds) {
  engine::Tween::fillAmount(image, to, seconds).setUpdate(true);
}

// The ad service lives in the splash scene; a gameplay scene started on its own has none.
void showInterstitial() {
  if (VexaAds::instance != nullptr) VexaAds::instance->ShowInterstitial();
}

// True means that the request went to the ad service, not that a video was shown or watched.
bool showRewarded(const std::function<void()>& complete) {
  if (VexaAds::instance == nullptr) return false;
  VexaAds::instance->ShowRewarded(complete);
  return true;
}

bool rewardedReady() {
  return VexaAds::instance != nullptr && VexaAds::instance->IsRewardedReady();
}

}  // namespace

zelko_GameController::zelko_GameController() : carLastRotation(0.0F, 0.0F, 0.0F, 0.0F) {}

void zelko_GameController::fields(engine::Fields& f) {
  f("PreviousScene", PreviousScene);
  f("NextScene", NextScene);
  f("Game_Elements", Game_Elements);
  f("carController", carController);
  f("SFX_Elements", SFX_Elements);
  f("PlayableLevels", PlayableLevels);
  f("Levels", Levels);
  f("ReasonBased", ReasonBased);
  f("States", States);
  f("starSlider", starSlider);
  f("completedSlider", completedSlider);
  f("LevelBonus", LevelBonus);
  f("LevelBonusText", LevelBonusText);
  f("TimeBonusText", TimeBonusText);
  f("totalCoins", totalCoins);
  f("GameWinDelay", GameWinDelay);
  f("GameLooseDelay", GameLooseDelay);
  f("playableCars", playableCars);
  f("carCamera", carCamera);
  f("StartLevel", StartLevel);
  f("NoVideoText", NoVideoText);
  f("NoReviveVideoText", NoReviveVideoText);
  f("AllLevelsComplete", AllLevelsComplete);
  f("FailReasonText", FailReasonText);
  f("ContinueReasonText", ContinueReasonText);

  f.state("carLastPosition", carLastPosition);
  f.state("toggle", toggle);
  f.state("revive", revive);
  f.state("doubleCoins", doubleCoins);
  f.state("PlayerMain", PlayerMain);
  f.state("AudioSource_Parent", AudioSource_Parent);
  f.state("FX_AudioSource", FX_AudioSource);
  f.state("minutes", minutes);
  f.state("seconds", seconds);
  f.state("time", time);
  f.state("reward", reward);
  f.state("TimePerct", TimePerct);
  f.state("currentLevel", currentLevel);
  f.state("currentPlayer", currentPlayer);
  f.state("FinishCount", FinishCount);
  f.state("isTimerEnabled", isTimerEnabled);
  f.state("Rewardamount", Rewardamount);
  f.state("TimerPaused", TimerPaused);
  f.state("ObjectivesLeft", ObjectivesLeft);
  f.state("LevelTime", LevelTime);
  f.state("OriginalTime", OriginalTime);
  f.state("tempTimeBonus", tempTimeBonus);
  f.state("lossReason", lossReason_);

  // LevelSpecificDecisions and reviveMe hand this same string to repeatCall, so keep them alike
  // when renaming.
  f.method("GameTimer", [this] { GameTimer(); });
  f.method("ShowRewardedAdNow", [this] { ShowRewardedAdNow(); });
  f.method("rew", [this] { rew(); });
  f.method("OnRewardedVideoComplete", [this] { OnRewardedVideoComplete(); });
  f.method("reviveMe", [this] { reviveMe(); });
  f.method("getDoubleCoins", [this] { getDoubleCoins(); });
  f.method("levelFail", [this] { levelFail(); });
  f.method("PauseGame", [this] { PauseGame(); });
  f.method("ResumeGame", [this] { ResumeGame(); });
  f.method("NextLevel", [this] { NextLevel(); });
  f.method("NextLevel2", [this] { NextLevel2(); });
  f.method("RetryLevel", [this] { RetryLevel(); });
  f.method("RetryLevel2", [this] { RetryLevel2(); });
  f.method("MainMenu", [this] { MainMenu(); });
  f.method("MainMenu2", [this] { MainMenu2(); });
  f.method("EnableAudio", [this] { EnableAudio(); });
  f.method("DisableAudio", [this] { DisableAudio(); });
  f.method("SetGameOverReason", [this](const engine::MethodArg& a) { SetGameOverReason(engine::argInt(a)); });
}

// ---- creation and set-up ---------------------------------------------------------------------

void zelko_GameController::awake() {
  instance = this;
  const int car = GameManager::Instance().CurrentPlayer;
  if (car >= 0 && static_cast<std::size_t>(car) < playableCars.size())
    PlayerMain = playableCars[static_cast<std::size_t>(car)];
}

void zelko_GameController::onDestroy() {
  // Another controller may have set instance in its own awake() by now, and that pointer must not
  // be cleared.
  if (instance == this) instance = nullptr;
}

void zelko_GameController::start() {
  GameManager::Instance().GameStatus.clear();
  // A pause or an ending can leave the time scale at zero, which would freeze the new run.
  engine::Time::setTimeScale(1.0F);
  Init();
}

void zelko_GameController::Init() {
  if (!GameManager::Instance().Initialized) InitializeGame();
  SpecifyCurrentLevel();

  // A scene that cannot set up the chosen level and car would crash the set-up below; the player
  // goes back to the main menu instead.
  const auto problems = SetUpProblems(currentLevel, GameManager::Instance().CurrentPlayer);
  if (!problems.empty()) {
    for (const auto& p : problems) engine::log::error("{}", p);
    engine::log::error("The gameplay scene cannot be played; back to the main menu");
    // Makes update, fixedUpdate and OnLevelCheck return early while the menu loads, since the
    // level's bounds, timer and objectives were never set up.
    refused = true;
    engine::SceneManager::loadScene("MainMenu");
    return;
  }

  // The order matters. InitializeLevel hides every finish point and LevelSpecificDecisions shows
  // the first one, so swapping them would leave none to drive to. ActivateLevel must fill
  // LevelTime before the timer starts.
  InitializeLevel();
  ActivateLevel();
  LevelSpecificDecisions();
}

void zelko_GameController::InitializeGame() {
  GameManager::InitializeGame();
}

void zelko_GameController::SpecifyCurrentLevel() {
  GameManager::Instance().isParked = false;
  currentLevel = GameManager::Instance().CurrentLevel;
}

// Looks only at the level and car about to be played. An empty result is what lets InitializeLevel
// index playableCars and dereference the level data, the spawn point and SFXController without
// checks of its own, so a new requirement there needs a test here.
std::vector<std::string> zelko_GameController::SetUpProblems(std::int32_t level, std::int32_t car) const {
  std::vector<std::string> out = SetUpProblemsOf(level);
  if (car < 0 || static_cast<std::size_t>(car) >= playableCars.size() || !playableCars[static_cast<std::size_t>(car)]) {
    out.push_back(fmt::format("No playable car entry for car {} (the scene has {})", car, playableCars.size()));
  }
  if (engine::GameObject::find("SFXController") == nullptr) out.push_back("No object named SFXController in the scene");
  return out;
}

// Checks a scene from its root objects alone, for every playable level and car instead of the
// chosen ones. It gathers all the problems rather than stopping at the first. A scene without a
// controller is not a gameplay scene and gives an empty list.
std::vector<std::string> zelko_GameController::CheckScene(
    const std::vector<std::shared_ptr<engine::GameObject>>& roots) {
  std::vector<std::string> out;
  const zelko_GameController* controller = nullptr;
  bool sound = false;
  bool tagged = false;
  for (const auto& root : roots) {
    root->walk(true, [&](const engine::GameObject& o) {
      if (controller == nullptr) controller = o.getComponent<zelko_GameController>();
      sound = sound || o.name() == "SFXController";
      // Tag and component must be on the same object; a tagged parent of the controller does not
      // count.
      tagged = tagged || (o.compareTag("GameController") && o.getComponent<zelko_GameController>() != nullptr);
    });
  }
  if (controller == nullptr) return out;
  if (!tagged) out.emplace_back("The level controller is not on an object tagged GameController");
  if (!sound) out.emplace_back("No object named SFXController in the scene");
  // Levels count from 1: with PlayableLevels at 3, levels 1, 2 and 3 are checked and later entries
  // in Levels are ignored.
  for (std::int32_t level = 1; level <= controller->PlayableLevels; ++level) {
    for (auto& p : controller->SetUpProblemsOf(level)) out.push_back(std::move(p));
  }
  if (controller->playableCars.empty()) out.emplace_back("No playable cars");
  for (std::size_t car = 0; car < controller->playableCars.size(); ++car) {
    if (!controller->playableCars[car]) out.push_back(fmt::format("Playable car {} is not set", car));
  }
  return out;
}

std::vector<std::string> zelko_GameController::SetUpProblemsOf(std::int32_t level) const {
  std::vector<std::string> out;
  // Level n lives at index n - 1, so ten entries serve levels 1 to 10. Without an entry nothing
  // further can be examined, hence the early return.
  if (level < 1 || static_cast<std::size_t>(level) > Levels.size()) {
    out.push_back(fmt::format("No level entry for level {} (the scene has {})", level, Levels.size()));
    return out;
  }
  const Level_Data& l = Levels[static_cast<std::size_t>(level - 1)];
  // The set-up uses only the first spawn entry, so only that one is checked. The empty test comes
  // first because front() needs an entry.
  if (l.playerCar.empty()) {
    out.push_back(fmt::format("Level {} has no car spawn entry", level));
  } else if (!l.playerCar.front().SpawnPoint) {
    out.push_back(fmt::format("Level {} has no spawn point", level));
  }
  return out;
}

void zelko_GameController::InitializeLevel() {
  engine::Time::setTimeScale(1.0F);
  setActive(Game_Elements.LevelComplete, false);
  setActive(Game_Elements.LevelFailed, false);
  setActive(Game_Elements.LoadingScreen, false);
  setActive(Game_Elements.PauseMenu, false);

  Level_Data& l = *currentLevelData();
  if (!l.Objectives.empty()) {
    int k = 1;
    for (auto& o : l.Objectives) {
      setActive(o.FinishPoint, false);
      if (o.Instruction.empty()) {
        engine::log::warning("Please write insctruction for Level->{} Objective->{} in the inspector !",
                             GameManager::Instance().CurrentLevel, k);
      }
      ++k;
    }
  } else {
    engine::log::error("{}", kNoObjectives);
  }

  if (!l.playerCar.empty()) {
    ItemSpawner& spawn = l.playerCar.front();
    // Init has checked this index through SetUpProblems. The car is moved to the spawn point
    // before it is switched on below, so a car that starts inactive does not appear at its old
    // place first.
    spawn.Item = playableCars[static_cast<std::size_t>(GameManager::Instance().CurrentPlayer)];
    SetItemPosition(*spawn.Item, spawn.SpawnPoint->transform());
  }
  setActive(l.playerCar.front().Item, true);

  if (l.GiveReward && l.RewardLevels.empty()) engine::log::error("No Rewards have been defined in the inspector !");

  InitializeAudio(nullptr, "FX_AudioSource");
  FX_AudioSource = engine::GameObject::find("FX_AudioSource");
}

// Creates the source for one-off sounds as a child of SFXController, at the same position and
// rotation. InitializeLevel looks the object up again by the name passed here, so the two strings
// must match.
void zelko_GameController::InitializeAudio(engine::GameObject* /*obj*/, const std::string& name) {
  AudioSource_Parent = engine::GameObject::find("SFXController");
  engine::GameObject& player = engine::GameObject::create(name);
  player.transform().setPosition(AudioSource_Parent->transform().position());
  player.transform().setRotation(AudioSource_Parent->transform().rotation());
  player.setParent(AudioSource_Parent.get());
  auto& source = player.addComponent<engine::AudioSource>();
  source.priority = kSoundEffectPriority;
}

void zelko_GameController::SetItemPosition(engine::GameObject& Item, const engine::Transform& Position) {
  Item.transform().setPosition(Position.position());
  Item.transform().setRotation(Position.rotation());
}

void zelko_GameController::ActivateLevel() {
  // Keeps the current level's object and destroys the others; level 3 keeps index 2. Another level
  // can therefore only be played after the scene is loaded again.
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    if (static_cast<int>(i) == currentLevel - 1) {
      setActive(Levels[i].LevelObject, true);
    } else if (Levels[i].LevelObject) {
      engine::GameObject::destroy(Levels[i].LevelObject.get());
    }
  }
  const Level_Data& l = *currentLevelData();
  // Measured once here, then compared with the car's position in each fixedUpdate. A level without
  // an object gets a default LevelBounds.
  bounds_ = l.LevelObject ? LevelBounds::of(*l.LevelObject) : LevelBounds{};
  // From here on GameManager's count drives the level: OnLevelCheck treats one or more as still
  // playing and zero as won.
  GameManager::Instance().Objectives = static_cast<std::int32_t>(l.Objectives.size());
  ObjectivesLeft = GameManager::Instance().Objectives;
  // 2 minutes 30 seconds gives 150. LevelTime counts down from it while OriginalTime stays,
  // because the star bar needs both.
  OriginalTime = LevelTime = static_cast<float>(l.Minutes * 60 + l.Seconds);
}

void zelko_GameController::LevelSpecificDecisions() {
  const Level_Data& l = *currentLevelData();
  if (!l.Objectives.empty()) ActivateFinishPoint();
  if (l.isTimeBased) {
    isTimerEnabled = true;
    setActive(Game_Elements.Timer, true);
    repeatCall("GameTimer", 0.0F, 1.0F);
  } else {
    isTimerEnabled = false;
    setActive(Game_Elements.Timer, false);
  }
}

// FinishCount is the number of points shown so far, so index n - 1 is the one just reached and n
// the next. With two objectives, the set-up call shows point 0 and the count becomes 1; the next
// call hides 0, shows 1 and makes it 2; the last call hides 1 and returns. The list must not be
// empty, which both callers check.
void zelko_GameController::ActivateFinishPoint() {
  auto& objectives = currentLevelData()->Objectives;
  const int n = FinishCount;
  if (n > 0) {
    setActive(objectives[static_cast<std::size_t>(n - 1)].FinishPoint, false);
    // After the last point there is nothing to show; going on would index past the end of the
    // list.
    if (static_cast<std::size_t>(n) == objectives.size()) return;
  }
  setActive(objectives[static_cast<std::size_t>(n)].FinishPoint, true);
  ShowInstruction();
}

void zelko_GameController::ShowInstruction() {
  const auto& objectives = currentLevelData()->Objectives;
  if (Game_Elements.InstructionText)
    Game_Elements.InstructionText->text = objectives[static_cast<std::size_t>(FinishCount)].Instruction;
  // Raised even when there is no instruction text, because ActivateFinishPoint and
  // currentObjective count on it. Calling this twice for one point would skip an objective.
  FinishCount = FinishCount + 1;
}

// ---- the level's run ---------------------------------------------------------------------------

void zelko_GameController::update() {
  if (refused) return;
  updateStarTimer();
}

void zelko_GameController::fixedUpdate() {
  // Without the ending test, a car still out of bounds would report a loss again in every physics
  // step while the ending plays.
  if (refused || ending) return;
  engine::GameObject* car = chosenCar();
  if (car == nullptr || !car->activeInHierarchy()) return;
  // Off the edge of the level or through its ground: no car comes back from there.
  if (bounds_.placeOf(car->transform().position()) != LevelBounds::Place::Inside) {
    GameManager::Instance().GameLoose(static_cast<std::int32_t>(LossReason::OutOfBounds));
  }
}

void zelko_GameController::GameTimer() {
  // The repeating call goes on while TimerPaused is set; the tick just does nothing, so no time is
  // lost.
  if (TimerPaused) return;
  GameManager& gm = GameManager::Instance();
  // The clock stands still once the level is lost or no objectives are left, so the remaining time
  // stays as it was for the bonus.
  if (LevelTime >= 0.0F && gm.GameStatus != GameManager::kLoose && gm.Objectives >= 1) LevelTime = LevelTime - 1.0F;

  // 125 seconds gives 2 and 5, shown as "02:05".
  const int s = static_cast<int>(LevelTime);
  seconds = s % 60;
  minutes = s / 60;
  time = twoDigits(minutes) + ":" + twoDigits(seconds);
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;

  // In the last 15 seconds the text turns yellow and the countdown object comes on. The colour
  // stays until reviveMe sets it back to white.
  if (LevelTime > 0.0F && LevelTime <= 15.0F) {
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = engine::Color{1.0F, 0.92156863F, 0.015686275F, 1.0F};
    setActive(SFX_Elements.CountDown, true);
    if (gm.Objectives <= 0) setActive(SFX_Elements.CountDown, false);
  } else if (LevelTime == 0.0F && gm.GameStatus != GameManager::kLoose && gm.Objectives >= 1) {
    // The exact comparison with zero holds because LevelTime starts at whole seconds and falls by
    // exactly 1 each tick.
    setActive(SFX_Elements.CountDown, false);
    gm.GameLoose(0);
  }
}

// The bar runs from full down to half, not to empty. In a 120-second level with 60 seconds left it
// shows 1 - 0.5 * 60 / 120 = 0.75, and with none left 0.5. OnLevelStatus reads this fill as the
// time bonus.
void zelko_GameController::updateStarTimer() {
  if (!starSlider) return;
  // A level of no time at all would divide by zero; its bar stays full, like an untimed one.
  const float fill = OriginalTime > 0.0F ? 1.0F - 0.5F * (OriginalTime - LevelTime) / OriginalTime : 1.0F;
  starSlider->setFillAmount(fill);
}

// Sorts the state in GameManager into three cases: objectives left and not lost shows the next
// finish point, none left is a win, and a lost status is a failure. reasonIndex matters only for a
// failure.
void zelko_GameController::OnLevelCheck(std::int32_t reasonIndex) {
  GameManager& gm = GameManager::Instance();
  ObjectivesLeft = gm.Objectives;
  // In a refused scene currentLevelData() may be null, so this must stay above the dereference
  // below.
  if (refused) return;
  const bool lost = gm.GameStatus == GameManager::kLoose;
  const bool hasObjectives = !currentLevelData()->Objectives.empty();

  if (gm.Objectives >= 1 && !lost) {
    if (hasObjectives)
      ActivateFinishPoint();
    else
      engine::log::warning("{}", kNoObjectives);
    return;
  }
  if (gm.Objectives != 0 && !lost) return;  // below zero: never produced

  // One ending per attempt: a car that coasts into a fail zone or the last finish point while the
  // ending runs must not start a second ending (and pay the coins twice).
  if (ending) {
    engine::log::warning("The level has already ended; level check ignored");
    return;
  }
  // Stays set until reviveMe clears it, so a revived attempt can end again.
  ending = true;

  if (gm.Objectives == 0) {
    // With FinishCount already at the number of objectives, this call only hides the last finish
    // point.
    if (hasObjectives)
      ActivateFinishPoint();
    else
      engine::log::warning("{}", kNoObjectives);
    if (currentLevelData()->GiveReward) GiveRewards();
    // This turns off the music loops only. The one-off sound below plays from FX_AudioSource,
    // which is a separate object.
    DisableAudio();
    playOneShot(SFX_Elements.LevelCompleteSFX);
  } else {
    SetGameOverReason(reasonIndex);
    DisableAudio();
    playOneShot(SFX_Elements.LevelFailedSFX);
  }
  startRoutine(OnLevelStatus());
}

// Plays out the ending over time: first it takes the car from the player, then waits, then shows
// the panel and stops the clock. What it switches off here, reviveMe has to switch on again, so
// change the two together.
engine::Routine zelko_GameController::OnLevelStatus() {
  // Ends the GameTimer ticks, which keeps LevelTime fixed through the waits below; reviveMe starts
  // them again for a timed level.
  cancelRepeatCalls();
  setCarBody(chosenCar(), kBrakingDrag, false);
  setActive(carController, false);
  setPlayerControls(false);
  GameManager::Instance().PauseTimer();
  setActive(SFX_Elements.CountDown, false);

  if (GameManager::Instance().GameStatus == kLooseStatus) {
    co_await engine::WaitSeconds{GameLooseDelay};
    // revive and doubleCoins are set as opposites in the two branches. They decide what a rewarded
    // video gives and which "no video" text ShowRewardedAdNow uses.
    revive = true;
    doubleCoins = false;
    // Set before the panel opens, so that PauseGame and ResumeGame no longer touch the clock under
    // it.
    endPanelShown_ = true;
    setDrivingButtons(false);
    setActive(Game_Elements.continueScreen, true);
    co_await engine::WaitSeconds{kPanelSettleSeconds};
  } else {
    // The completed level is recorded before the wait, the coins only after it.
    UpdateLevel();
    co_await engine::WaitSeconds{GameWinDelay};
    // Without a star bar the time counts as full, which gives a time bonus of 100.
    const float v = starSlider ? starSlider->fillAmount() : 1.0F;
    engine::log::info("{}{}", kStarValueLog, v);
    if (completedSlider) {
      tweenFill(*completedSlider, v, kBarTweenSeconds);
    }
    const std::int32_t bonus = levelBonus();
    if (LevelBonusText) LevelBonusText->text = std::to_string(bonus);
    // Ties go to the even integer (87.5 gives 88, 62.5 gives 62), in single precision.
    const float scaled = v * 100.0F;
    const auto t = static_cast<std::int32_t>(std::nearbyint(scaled));
    if (TimeBonusText) TimeBonusText->text = std::to_string(t);
    // A fill of 0.75 gives 75; with a level bonus of 100 that makes (75 + 100) * 6 = 1050 coins.
    // The arithmetic is done in 64 bits, so a large bonus does not overflow before saturatingAdd
    // gets it. The result is kept because getDoubleCoins pays it again.
    tempTimeBonus = engine::saturatingAdd(0, (static_cast<std::int64_t>(t) + bonus) * 6);
    Progress::addCoins(tempTimeBonus);
    if (totalCoins) totalCoins->text = std::to_string(tempTimeBonus);
    revive = false;
    doubleCoins = true;
    endPanelShown_ = true;
    setDrivingButtons(false);
    setActive(Game_Elements.doubleCoinsButton, true);
    setActive(Game_Elements.LevelComplete, true);
    co_await engine::WaitSeconds{kPanelSettleSeconds};
  }
  // Comes last, after the panel has had its settling time. The bar's tween is not held up by it.
  engine::Time::setTimeScale(0.0F);
}

void zelko_GameController::GiveRewards() {
  if (currentLevelData()->RewardLevels.empty()) {
    engine::log::error("No rewards have been defined in the inspector !");
    return;
  }
  // Every band is tried, so where bands overlap the last matching one decides reward.
  for (std::size_t i = 0; i < currentLevelData()->RewardLevels.size(); ++i)
    CalculateRewardAmount(static_cast<std::int32_t>(i));
}

void zelko_GameController::CalculateRewardAmount(std::int32_t index) {
  const Level_Data& l = *currentLevelData();
  if (index < 0 || static_cast<std::size_t>(index) >= l.RewardLevels.size()) return;
  const Reward_Data& band = l.RewardLevels[static_cast<std::size_t>(index)];
  const int total = l.Minutes * 60 + l.Seconds;
  // A level of no time has none of it left to share out; treat it as all left, not as 0 / 0.
  TimePerct = total > 0 ? LevelTime / static_cast<float>(total) * 100.0F : 100.0F;
  const int p = static_cast<int>(TimePerct);
  if (p < band.MinTime || p > band.MaxTime) return;
  for (std::size_t i = 0; i < band.RewardInfo.size(); ++i) {
    const Reward_Info& entry = band.RewardInfo[i];
    // Each entry overwrites the one before, so reward ends up with the band's last amount.
    reward = entry.RewardAmount;
    if (entry.RewardType == RewardTypes::Coins || entry.RewardType == RewardTypes::Other) {
      engine::log::info("Reward # {}-> {} {}", i, reward, rewardTypeName(entry.RewardType));
    }
  }
}

void zelko_GameController::UpdateLevel() {
  Progress::completeLevel(currentLevel);
}

void zelko_GameController::ShowRewardedAdNow() {
  // The ad service keeps the action after this scene has gone; it must not call into a dead
  // controller.
  std::weak_ptr<engine::Component> self = weak_from_this();
  // Read before the request is made, so the message and the button below follow what was available
  // when the player asked.
  const bool ready = rewardedReady();
  const bool asked = showRewarded([self] {
    if (auto c = self.lock()) static_cast<zelko_GameController&>(*c).rew();
  });
  if (!asked) engine::log::warning("No ad service: no rewarded video");
  // With no video the offer stays and says why; with one, the doubled-coins button has done its
  // work once the video opens.
  setActive(revive ? NoReviveVideoText : NoVideoText, !ready);
  if (ready && !revive && doubleCoins) setActive(Game_Elements.doubleCoinsButton, false);
}

void zelko_GameController::rew() {}

// Grants whichever reward the last ending offered, a second chance after a loss or the coins again
// after a win.
void zelko_GameController::OnRewardedVideoComplete() {
  if (revive)
    reviveMe();
  else if (doubleCoins)
    getDoubleCoins();
}

// Takes back a loss and puts the player on the road again. Finished objectives stay finished,
// because neither FinishCount nor GameManager's objective count is touched.
void zelko_GameController::reviveMe() {
  // GameTimer does not count down while the status is lost, so this has to be cleared for the
  // clock to run again.
  GameManager::Instance().GameStatus.clear();
  engine::Time::setTimeScale(1.0F);
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = engine::Color{1.0F, 1.0F, 1.0F, 1.0F};
  GameManager::Instance().ResumeTimer();
  const Level_Data& l = *currentLevelData();
  // Gives back half the level's full time, not half of what was left. For 1:45 that is 45 / 2 = 22
  // plus 60 / 2 = 30, so 52 seconds, as whole-number division drops the half. OriginalTime stays
  // at 105, so the star bar resumes near 0.75.
  LevelTime = static_cast<float>(l.Seconds / 2 + (l.Minutes * 60) / 2);
  if (isTimerEnabled) repeatCall("GameTimer", 0.0F, 1.0F);
  setActive(carCamera, true);
  EnableAudio();
  setActive(Game_Elements.continueScreen, false);
  setActive(carController, true);
  engine::GameObject* car = chosenCar();
  if (car != nullptr && !l.playerCar.empty() && l.playerCar.front().SpawnPoint) {
    // The car has to leave the place where it was lost: with ending cleared below, the next
    // fixedUpdate would otherwise find it out of bounds and end the level again.
    SetItemPosition(*car, l.playerCar.front().SpawnPoint->transform());
  }
  setCarBody(car, kDrivingDrag, true);
  ending = false;
  endPanelShown_ = false;
  setActive(NoReviveVideoText, false);
  setPlayerControls(true);
  setDrivingButtons(true);
}

void zelko_GameController::getDoubleCoins() {
  // OnLevelStatus has paid this amount once already, so paying it again doubles it: after 1050
  // coins the text shows 2100. Each call pays once more.
  Progress::addCoins(tempTimeBonus);
  if (totalCoins) totalCoins->text = std::to_string(2 * static_cast<std::int64_t>(tempTimeBonus));
}

// Swaps the offer to continue for the final loss panel. The clock stays stopped and endPanelShown_
// stays set, so pausing and resuming remain off.
void zelko_GameController::levelFail() {
  setActive(Game_Elements.continueScreen, false);
  setActive(Game_Elements.LevelFailed, true);
}

void zelko_GameController::PauseGame() {
  // A win or loss panel has its own controls; the pause menu would open under it.
  if (endPanelShown_) return;
  engine::Time::setTimeScale(0.0F);
  engine::AudioListener::setPause(true);
}

void zelko_GameController::ResumeGame() {
  // Resuming under an end panel would start the ended world again behind it.
  if (endPanelShown_) return;
  resumeClockAndSound();
}

void zelko_GameController::resumeClockAndSound() {
  engine::Time::setTimeScale(1.0F);
  // With sound turned off in the player's settings the listener is left as it is, so resuming does
  // not bring the sound back.
  if (Progress::isSoundOn()) engine::AudioListener::setPause(false);
}

void zelko_GameController::NextLevel() {
  // The last playable level returns here without raising CurrentLevel or showing an ad.
  if (currentLevel == PlayableLevels) {
    // There is no next level: say so, with the way back to the main menu.
    if (AllLevelsComplete) {
      setActive(Game_Elements.LevelComplete, false);
      setActive(Game_Elements.doubleCoinsButton, false);
      setActive(AllLevelsComplete, true);
    }
    return;
  }
  // Raised in GameManager, whose value Init reads when a gameplay scene starts; this controller's
  // own currentLevel keeps the level just played.
  GameManager::Instance().CurrentLevel += 1;
  showInterstitial();
  NextLevel2();
}

void zelko_GameController::NextLevel2() {
  engine::SceneManager::loadSceneAsync("LevelSelection");
}

void zelko_GameController::RetryLevel() {
  // ResumeGame would return at once under an end panel, where a retry is often asked for, so the
  // clock and sound are restarted directly.
  resumeClockAndSound();
  showInterstitial();
  RetryLevel2();
}

void zelko_GameController::RetryLevel2() {
  // Loads the same scene by its index. The level and car are read from GameManager again, so the
  // same choice is played.
  engine::SceneManager::loadSceneAsync(engine::SceneManager::activeScene().buildIndex());
}

void zelko_GameController::MainMenu() {
  showInterstitial();
  MainMenu2();
}

void zelko_GameController::MainMenu2() {
  engine::SceneManager::loadSceneAsync("MainMenu");
}

void zelko_GameController::EnableAudio() {
  for (auto& o : SFX_Elements.BGMusicLoops) setActive(o, true);
}

void zelko_GameController::DisableAudio() {
  for (auto& o : SFX_Elements.BGMusicLoops) setActive(o, false);
}

void zelko_GameController::SetGameOverReason(std::int32_t reasonIndex) {
  lossReason_ = reasonIndex;
  // With three entries in States, reasons 0 to 2 have a text. Any other index is still stored in
  // lossReason_ but empties both texts, so an earlier reason does not stay on show.
  const bool known = reasonIndex >= 0 && static_cast<std::size_t>(reasonIndex) < States.size();
  const std::string why = known ? States[static_cast<std::size_t>(reasonIndex)].Reason : std::string();
  if (!known) engine::log::warning("No failure reason text for reason {}", reasonIndex);
  if (FailReasonText) FailReasonText->text = why;
  if (ContinueReasonText) ContinueReasonText->text = why;
}

// ---- helpers -----------------------------------------------------------------------------------

Level_Data* zelko_GameController::currentLevelData() {
  // Returns null for a level outside 1 to the number of entries. The set-up and ending code
  // dereferences the result directly, relying on Init having refused such a level. The pointer
  // goes into Levels, so it must not be kept across a change to that list.
  if (currentLevel < 1 || static_cast<std::size_t>(currentLevel) > Levels.size()) return nullptr;
  return &Levels[static_cast<std::size_t>(currentLevel - 1)];
}

const Level_Data* zelko_GameController::currentLevelData() const {
  if (currentLevel < 1 || static_cast<std::size_t>(currentLevel) > Levels.size()) return nullptr;
  return &Levels[static_cast<std::size_t>(currentLevel - 1)];
}

const Objectives_Info* zelko_GameController::currentObjective() const {
  const Level_Data* l = currentLevelData();
  if (l == nullptr || FinishCount < 1 || static_cast<std::size_t>(FinishCount) > l->Objectives.size()) return nullptr;
  // After the last objective FinishCount still points at it, so only GameManager's count can tell
  // that nothing is left to do.
  if (GameManager::Instance().Objectives <= 0) return nullptr;
  return &l->Objectives[static_cast<std::size_t>(FinishCount - 1)];
}

// Looks the car up from GameManager's choice on each call. The result is null for an index out of
// range or an unset entry, so callers must test it.
engine::GameObject* zelko_GameController::chosenCar() const {
  const int car = GameManager::Instance().CurrentPlayer;
  if (car < 0 || static_cast<std::size_t>(car) >= playableCars.size()) return nullptr;
  return playableCars[static_cast<std::size_t>(car)].get();
}

std::int32_t zelko_GameController::levelBonus() const {
  if (currentLevel < 1 || static_cast<std::size_t>(currentLevel) > LevelBonus.size()) {
    // A missing entry does not stop the win; the player still gets the part that comes from the
    // time.
    engine::log::error("No level bonus defined for level {}", currentLevel);
    return 0;
  }
  return LevelBonus[static_cast<std::size_t>(currentLevel - 1)];
}

void zelko_GameController::playOneShot(const engine::AudioClip& clip) {
  engine::GameObject* player = FX_AudioSource.get();
  if (auto* source = player != nullptr ? player->getComponent<engine::AudioSource>() : nullptr)
    source->playOneShot(clip);
}

void zelko_GameController::setPlayerControls(bool on) {
  engine::GameObject* car = chosenCar();
  // Driving input has two sources, the controls component on the car and the on-screen controls,
  // and both must be switched together or the player could still steer during the ending.
  if (auto* keys = car != nullptr ? car->getComponent<engine::DrivingControls>() : nullptr) keys->setEnabled(on);
  for (OnScreenControls* touch : engine::GameObject::findObjectsOfType<OnScreenControls>(true)) touch->setEnabled(on);
}

// Kept apart from setPlayerControls because the ending takes the controls away at once, but the
// pause and back-on-road buttons only when its panel opens.
void zelko_GameController::setDrivingButtons(bool on) {
  for (OnScreenControls* touch : engine::GameObject::findObjectsOfType<OnScreenControls>(true))
    setActive(touch->pauseButton, on);
  setActive(Game_Elements.backOnRoadButton, on);
}

void zelko_GameController::setActive(const engine::ObjectRef& object, bool active) {
  // An unset reference is skipped, so panels, sounds and texts left out of a scene need no check
  // by the callers.
  if (object) object->setActive(active);
}

DRIVETIME_REGISTER_COMPONENT(zelko_GameController)
