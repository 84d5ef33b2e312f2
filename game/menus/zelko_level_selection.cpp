/*
 * Sets up the level buttons once from start() and then opens or closes them by the player's
 * progress. The buttons found under the panel are sorted by the numbers in their names, and from
 * then on a button's position in LevelButtons stands for its level, both in the click listeners
 * and in LevelsInit(). A click stores the level in GameManager, which outlives the scene, before
 * the next scene is asked for. Scene loads are kept in async, which update() hands on each frame
 * together with the loading panel and its bar.
 */
#include "game/menus/zelko_level_selection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/application.h"
#include "engine/app/input.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/menus/interstitial_request.h"
#include "game/menus/menu_scene_load.h"
#include "game/progress/game_manager.h"
#include "game/progress/progress.h"

DRIVETIME_REGISTER_COMPONENT(zelko_LevelSelection)

namespace {

// A button's level number is its whole object name read as a signed decimal integer; white space
// around it is allowed, anything else (or a number beyond 32 bits) is not.
std::optional<std::int32_t> ParseLevelNumber(std::string_view name) {
  // The cast to unsigned char is required: std::isspace and std::isdigit are undefined for
  // negative char values, which bytes beyond ASCII can be.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
  bool negative = false;
  // The sign is taken off by hand because std::from_chars accepts no leading plus.
  if (!name.empty() && (name.front() == '+' || name.front() == '-')) {
    negative = name.front() == '-';
    name.remove_prefix(1);
  }
  // from_chars would itself accept a minus, so without the digit check "--5" would pass as a
  // number. Empty names and a lone sign end here too.
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front()))) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // The number must reach the end of the name: "12" passes, "12a" stops at the letter and is
  // refused. A value too large even for long long comes back as an error code.
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  if (negative) value = -value;
  // The range is checked after the sign is applied, so -2147483648 is accepted while 2147483648 is
  // not.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void zelko_LevelSelection::fields(engine::Fields& f) {
  f("PreviousScene", PreviousScene);
  f("NextScene", NextScene);
  f("Locked", Locked);
  f("PlayableLevels", PlayableLevels);
  f("LoadingScreen", LoadingScreen);
  f("LevelsPanel", LevelsPanel);
  f("FillBar", FillBar);
  f("ButtonClick", ButtonClick);
  f.method("LevelsInit", [this] { LevelsInit(); });
  f.method("PlayLevel", [this](const engine::MethodArg& arg) { PlayLevel(engine::argInt(arg)); });
  f.method("PlayLevel2", [this] { PlayLevel2(); });
  f.method("BackBtn", [this] { BackBtn(); });
}

void zelko_LevelSelection::awake() {
  instance = this;
}

// The order matters: progress is loaded before LevelsInit() reads the reached level, and the
// buttons are cached before it walks them. When caching fails, LevelsInit() is skipped and the
// buttons stay as they are.
void zelko_LevelSelection::start() {
  engine::Time::setTimeScale(1.0F);
  if (LoadingScreen) LoadingScreen->setActive(false);
  if (!GameManager::Instance().Initialized) InitializeGame();
  if (CacheButtons()) LevelsInit();
}

// Replaces the progress record with one read from the file, which is why start() calls it only
// while Initialized is false.
void zelko_LevelSelection::InitializeGame() {
  GameManager::InitializeGame();
}

bool zelko_LevelSelection::CacheButtons() {
  // Having no panel is not a failure: the list stays empty and LevelsInit() has nothing to walk.
  if (!LevelsPanel) return true;
  for (engine::Button* button : LevelsPanel->getComponentsInChildren<engine::Button>(false)) {
    LevelButtons.emplace_back(button);
  }

  // The numbers are gathered in a separate list, so a bad name found halfway leaves LevelButtons
  // in the order it was found in.
  std::vector<std::pair<std::int32_t, engine::ComponentRef<engine::Button>>> numbered;
  numbered.reserve(LevelButtons.size());
  for (const auto& button : LevelButtons) {
    const std::string& name = button->gameObject().name();
    const std::optional<std::int32_t> number = ParseLevelNumber(name);
    if (!number) {
      // The buttons keep the order and the states they were authored with, and get no listeners.
      engine::log::error("Level button \"{}\" has no level number as its name: the level buttons are not set up", name);
      return false;
    }
    numbered.emplace_back(*number, button);
  }
  // Sorted as numbers, not as text: "10", "2", "1" become 1, 2, 10 and get levels 1, 2 and 3. The
  // stable sort lets buttons with equal numbers keep their found order.
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  LevelButtons.clear();
  for (auto& entry : numbered) LevelButtons.push_back(std::move(entry.second));

  // The listeners hold a reference that can read as empty, not a bare this, so a click arriving
  // after the controller is gone does nothing.
  const engine::ComponentRef<zelko_LevelSelection> self(this);
  for (std::size_t p = 0; p < LevelButtons.size(); ++p) {
    const auto LevelIndex = static_cast<std::int32_t>(p + 1);
    engine::Button& button = *LevelButtons[p];
    button.onClick.addListener([self, LevelIndex] {
      if (self) self->PlayLevel(LevelIndex);
    });
    button.onClick.addListener([self] {
      if (self && self->ButtonClick) self->ButtonClick->play();
    });
  }
  return true;
}

void zelko_LevelSelection::LevelsInit() {
  const std::int32_t reached = Progress::level();
  for (std::size_t p = 0; p < LevelButtons.size(); ++p) {
    engine::Button* button = LevelButtons[p].get();
    // A button that no longer exists is skipped but its position still counts, so the levels of
    // the buttons after it do not shift.
    if (button == nullptr) continue;
    // Counts from 0, hence the strict comparisons below. With Locked set, reached 3 and
    // PlayableLevels 6, positions 0 to 2 open, which are levels 1 to 3; with reached 8, the limit
    // of 6 decides.
    const auto level = static_cast<std::int64_t>(p);
    if (!Locked) {
      button->interactable = level < PlayableLevels;
    } else {
      button->interactable = false;
      if (level < reached && level < PlayableLevels) button->interactable = true;
    }
  }
}

void zelko_LevelSelection::update() {
  // Held, not pressed: every frame with the key down asks again, and the scene manager keeps the
  // first request while it is pending.
  if (engine::Application::platform() == engine::Platform::Android && engine::Input::getKey(engine::Key::Escape)) {
    LoadPrevious();
  }
  // Comes after the Escape check, so a load begun in this frame is already the one passed on.
  TrackMenuLoad(async, LoadingScreen.get(), FillBar.get());
}

// The level must be stored before the load begins, since the following scenes can learn it only
// from GameManager. PlayLevel2() is the same step without the stored level and the interstitial
// request.
void zelko_LevelSelection::PlayLevel(std::int32_t level) {
  GameManager::Instance().CurrentLevel = level;
  RequestInterstitial();
  PlayLevel2();
}

void zelko_LevelSelection::PlayLevel2() {
  async = BeginMenuLoad("PlayerSelection", LoadingScreen.get());
}

void zelko_LevelSelection::BackBtn() {
  LoadPrevious();
}

void zelko_LevelSelection::LoadPrevious() {
  async = BeginMenuLoad(SceneName(PreviousScene), LoadingScreen.get());
}
