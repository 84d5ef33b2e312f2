/*
 * Shows one catalogue car at a time and redraws the whole panel whenever the shown index or the
 * ownership changes. current indexes both Players and the progress record's car list, so the two
 * must keep the same order. Paging moves current, buying goes through Progress, and both then call
 * GetPlayerInfo(), which derives the display afresh. Starting play stores current in GameManager
 * before the gameplay scene is asked for.
 */
#include "game/menus/zelko_player_selection.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/menus/interstitial_request.h"
#include "game/menus/menu_scene_load.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"

DRIVETIME_REGISTER_COMPONENT(zelko_PlayerSelection)

namespace {

// Used for the log lines only.
const char* TrueFalse(bool value) {
  return value ? "True" : "False";
}

// Lets the scene leave a slot unassigned: an empty reference is simply ignored.
void SetActive(const engine::ObjectRef& object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

void zelko_PlayerSelection::fields(engine::Fields& f) {
  f("PreviousScene", PreviousScene);
  f("NextScene", NextScene);
  f("Selection_UI", Selection_UI);
  f("coinsText", coinsText);
  f("Players", Players);
  f.state("current", current);
  f.method("GetPlayerInfo", [this] { GetPlayerInfo(); });
  f.method("Next", [this] { Next(); });
  f.method("Previous", [this] { Previous(); });
  f.method("BuyCar", [this] { BuyCar(); });
  f.method("checkCoins", [this] { checkCoins(); });
  f.method("PlayLevel", [this] { PlayLevel(); });
  f.method("PlayLevel22", [this] { PlayLevel22(); });
  f.method("BackBtn", [this] { BackBtn(); });
}

void zelko_PlayerSelection::awake() {
  // The car list is seeded here, ahead of start(), so that ownership is known before the first
  // display.
  instance = this;
  InitializeCars();
}

void zelko_PlayerSelection::start() {
  engine::Time::setTimeScale(1.0F);
  SetActive(Selection_UI.LoadingScreen, false);
  // A launch straight into this scene has no progress record yet: load it before anything reads
  // it, and seed the car flags now, since the record did not exist when the controller was created.
  if (!GameManager::Instance().Initialized) {
    InitializeGame();
    InitializeCars();
  }
  checkCoins();
  GetPlayerInfo();
}

void zelko_PlayerSelection::update() {
  TrackMenuLoad(async, Selection_UI.LoadingScreen.get(), Selection_UI.FillBar.get());
}

void zelko_PlayerSelection::InitializeGame() {
  GameManager::InitializeGame();
}

void zelko_PlayerSelection::InitializeCars() {
  // FirstTime is cleared by buildCarList(), so a second call, as from start(), leaves an already
  // seeded list and its purchases alone.
  if (!Progress::record().FirstTime) return;
  std::vector<bool> unlock(Players.size());
  for (std::size_t i = 0; i < Players.size(); ++i) {
    // The catalogue stores Locked, the record stores unlocked, so the flag is inverted: Locked
    // values false, true, true give a list of true, false, false.
    unlock[i] = !Players[i].Locked;
    engine::log::info("Car Lock Value :{}", TrueFalse(unlock[i]));
  }
  Progress::buildCarList(unlock);
}

bool zelko_PlayerSelection::IsOwned(std::int32_t index) const {
  return Progress::ownsCar(index);
}

// Call this after any change to current, the coins or the car list. An index outside the
// catalogue, which includes any index into an empty one, leaves the screen untouched.
void zelko_PlayerSelection::GetPlayerInfo() {
  if (current < 0 || static_cast<std::size_t>(current) >= Players.size()) return;
  const std::int32_t c = current;
  const PlayerAttributes& P = Players[static_cast<std::size_t>(c)];
  const bool F = IsOwned(c);
  Selection_Elements& ui = Selection_UI;

  // Walks the whole catalogue so that exactly the shown car's object is active, whichever was
  // active before.
  for (std::size_t i = 0; i < Players.size(); ++i) SetActive(Players[i].PlayerObject, i == static_cast<std::size_t>(c));
  if (ui.InfoText) ui.InfoText->text = P.Name;
  // Attributes are on a scale of 100 and the bar takes a fraction: 75 fills 0.75. The cast keeps
  // the division from being done in whole numbers.
  if (ui.Speed_Bar) ui.Speed_Bar->setFillAmount(static_cast<float>(P.Speed) / 100.0F);
  if (ui.Handling_Bar) ui.Handling_Bar->setFillAmount(static_cast<float>(P.Handling) / 100.0F);
  if (ui.Acceleration_Bar) ui.Acceleration_Bar->setFillAmount(static_cast<float>(P.Acceleration) / 100.0F);
  engine::log::info("Car Current : {}", c);
  engine::log::info("Car Data : {}", TrueFalse(F));

  // Fetched apart from the object because two things are controlled: the object's visibility and
  // the button's readiness to be clicked. It may be null, hence the checks below.
  engine::Button* buy = ui.buyButton ? ui.buyButton->getComponent<engine::Button>() : nullptr;
  if (F) {
    if (ui.PlayBtn) ui.PlayBtn->gameObject().setActive(true);
    if (ui.Price) ui.Price->setEnabled(false);
    if (ui.PlayBtn) ui.PlayBtn->interactable = true;
    SetActive(ui.buyButton, false);
  } else {
    if (ui.PlayBtn) ui.PlayBtn->gameObject().setActive(false);
    if (ui.Price) {
      ui.Price->setEnabled(true);
      ui.Price->text = std::to_string(P.CoinsRequired);
    }
    // The comparison is strict, so a balance equal to the price is enough. With 300 coins and a
    // price of 500 the buy button is shown but cannot be clicked.
    if (Progress::coins() < P.CoinsRequired) {
      SetActive(ui.buyButton, true);
      if (buy != nullptr) buy->interactable = false;
    } else {
      if (buy != nullptr) buy->interactable = true;
      SetActive(ui.buyButton, true);
    }
  }

  // Converted to a signed type to compare with c. The first car is tested before the last, so in a
  // catalogue of one, where both are index 0, the first branch handles it.
  const auto last = static_cast<std::int32_t>(Players.size()) - 1;
  if (c == 0) {
    engine::log::info("if");
    SetActive(ui.PrevBtn, false);
    // A catalogue of one car is its own last car too: nothing to page to.
    SetActive(ui.NextBtn, last > 0);
  } else if (c == last) {
    engine::log::info("Else if");
    SetActive(ui.PrevBtn, true);
    SetActive(ui.NextBtn, false);
  } else {
    engine::log::info("Else");
    SetActive(ui.PrevBtn, true);
    SetActive(ui.NextBtn, true);
  }
}

void zelko_PlayerSelection::Next() {
  // The hidden button at each end keeps the index in range; a call from anywhere else must too.
  if (static_cast<std::size_t>(current) + 1 >= Players.size()) return;
  ++current;
  GetPlayerInfo();
}

// Stops at the first car; paging does not wrap round to the last.
void zelko_PlayerSelection::Previous() {
  if (current <= 0) return;
  --current;
  GetPlayerInfo();
}

void zelko_PlayerSelection::BuyCar() {
  if (current < 0 || static_cast<std::size_t>(current) >= Players.size()) return;
  const PlayerAttributes& P = Players[static_cast<std::size_t>(current)];
  // The buy button is hidden for an owned car and not interactable while the coins are short; the
  // record is protected the same way against any other caller, so coins never go below the price.
  if (!Progress::buyCar(current, P.CoinsRequired)) return;
  // A purchase changes both the balance and the ownership, so the coin label and the car panel are
  // both redrawn. A refused purchase returns above and changes neither.
  checkCoins();
  GetPlayerInfo();
}

void zelko_PlayerSelection::checkCoins() {
  if (coinsText) coinsText->text = std::to_string(Progress::coins());
}

// The index stored is counted from 0, unlike the level number the level selection stores, which
// counts from 1.
void zelko_PlayerSelection::PlayLevel() {
  GameManager::Instance().CurrentPlayer = current;
  RequestInterstitial();
  PlayLevel22();
}

void zelko_PlayerSelection::PlayLevel22() {
  async = BeginMenuLoad("Gameplay", Selection_UI.LoadingScreen.get());
}

// Leaves without touching CurrentPlayer, so paging through the cars alone does not change the
// chosen one.
void zelko_PlayerSelection::BackBtn() {
  async = BeginMenuLoad(SceneName(PreviousScene), Selection_UI.LoadingScreen.get());
}
