/*
 * Accumulates frame time while a run is neither lost nor over, and turns drops in the game state's
 * objectives count into splits. The first update() snapshots that count and the stored best run;
 * later drops append splits, and a count of zero leads to finish(), which rates and records the
 * run once.
 */
#include "game/records/run_clock.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/serial/fields.h"
#include "engine/ui/label.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"

DRIVETIME_REGISTER_COMPONENT(RunClock)

namespace {
// Compared verbatim with GameStatus: if the spelling differed from the game state's, a lost run
// would go on being timed.
constexpr const char* kLost = "Loose";
}  // namespace

void RunClock::fields(engine::Fields& f) {
  f("controller", controller);
  f("splitText", splitText);
  f("splitSeconds", splitSeconds);
  f("parSeconds", parSeconds);
  f("evenColor", evenColor);
  f("aheadColor", aheadColor);
  f("behindColor", behindColor);
}

void RunClock::awake() {
  instance = engine::ComponentRef<RunClock>(this);
}

void RunClock::update() {
  const GameManager& game = GameManager::Instance();
  if (!begun_) {
    // The level's set-up has counted the objectives by the first frame.
    begun_ = true;
    objectives_ = game.Objectives;
    best_ = LevelRecords::find(game.CurrentLevel);
    if (auto* l = splitText.get()) l->setEnabled(false);
  }
  // Runs on unscaled time and ahead of the finished_ check, so a split still on screen at the win
  // is hidden on time.
  if (splitLeft_ > 0.0F) {
    splitLeft_ -= engine::Time::unscaledDeltaTime();
    if (splitLeft_ <= 0.0F) {
      if (auto* l = splitText.get()) l->setEnabled(false);
    }
  }
  if (finished_) return;
  const bool lost = game.GameStatus == kLost;
  if (!lost && objectives_ > 0) elapsed_ += engine::Time::deltaTime();
  if (game.Objectives < objectives_) {
    // Several objectives met in one frame share a time: a drop from 3 to 1 at 20.5 s stores 20.5
    // twice.
    for (int i = game.Objectives; i < objectives_; ++i) splits_.push_back(elapsed_);
    objectives_ = game.Objectives;
    if (objectives_ > 0) showSplit();
  }
  // The splits_ check keeps a level that began with no objectives from counting as won.
  if (objectives_ <= 0 && !lost && !splits_.empty()) finish();
}

void RunClock::showSplit() {
  auto* l = splitText.get();
  if (l == nullptr || splits_.empty()) return;
  const std::size_t i = splits_.size() - 1;
  std::string text = fmt::format("Split {}  {}", i + 1, formatRaceTime(splits_[i]));
  l->color = evenColor;
  if (best_ && i < best_->splits.size()) {
    // 41.3 s against a best of 42.0 gives "-0.7" in aheadColor; an exact tie shows "+0.0" and
    // keeps evenColor.
    const double delta = splits_[i] - best_->splits[i];
    text += fmt::format("  {}{:.1f}", delta < 0.0 ? "-" : "+", std::abs(delta));
    // Ahead of the best run reads green, behind it red, at a glance.
    if (delta < 0.0) l->color = aheadColor;
    if (delta > 0.0) l->color = behindColor;
  }
  l->text = text;
  l->setEnabled(true);
  splitLeft_ = splitSeconds;
}

void RunClock::finish() {
  finished_ = true;
  const GameManager& game = GameManager::Instance();
  const zelko_GameController* c = controller.get();
  int stars = 1;
  if (c != nullptr && c->timerEnabled()) {
    stars = starsForTimedWin(c->LevelTime, c->OriginalTime);
  } else {
    // Level 3 reads parSeconds[2]; level 0 or below falls back to the first entry.
    const auto index = static_cast<std::size_t>(std::max(game.CurrentLevel - 1, 0));
    const double par = index < parSeconds.size() ? parSeconds[index] : 60.0;
    stars = starsForUntimedWin(elapsed_, par);
  }
  outcome_ = LevelRecords::recordWin(game.CurrentLevel, stars, elapsed_, splits_);
}
