/*
 * Each late update checks whether the tile's button can be pressed, looks up the level's record
 * and sets the stars, time and mark from it. A locked tile skips the lookup and so looks like a
 * level without a record.
 */
#include "game/records/level_tile_record.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serial/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/records/level_records.h"
#include "game/records/star_row.h"

DRIVETIME_REGISTER_COMPONENT(LevelTileRecord)

void LevelTileRecord::fields(engine::Fields& f) {
  f("level", level);
  f("starsRow", starsRow);
  f("star1", star1);
  f("star2", star2);
  f("star3", star3);
  f("bestTime", bestTime);
  f("completedMark", completedMark);
  f("starColor", starColor);
  f("emptyStarColor", emptyStarColor);
}

void LevelTileRecord::lateUpdate() {
  const auto* button = gameObject().getComponent<engine::Button>();
  // A tile without a button counts as open.
  const bool open = button == nullptr || button->interactable;
  const auto record = open ? LevelRecords::find(level) : std::nullopt;
  if (starsRow && starsRow->activeSelf() != open) starsRow->setActive(open);
  // An open level not yet won keeps its star row visible with a count of zero.
  const int stars = record ? record->stars : 0;
  showStars({star1.get(), star2.get(), star3.get()}, stars, starColor, emptyStarColor);
  if (auto* l = bestTime.get()) {
    l->setEnabled(record.has_value());
    if (record) l->text = formatRaceTime(record->bestTime);
  }
  // Switched only on a change, as this runs every frame.
  if (completedMark && completedMark->activeSelf() != record.has_value()) completedMark->setActive(record.has_value());
}
