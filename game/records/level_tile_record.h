#pragma once
// A level tile's record: its stars (lit up to the level's best), its best time and a completed
// mark, read from the records when the tile shows and every frame after, and hidden while the
// tile's button is locked (the padlock has the tile then).
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

namespace engine {
class Label;
}  // namespace engine

class LevelTileRecord : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(LevelTileRecord)

 public:
  void fields(engine::Fields& f) override;
  void lateUpdate() override;

  int level = 1;
  engine::ObjectRef starsRow;
  engine::ComponentRef<engine::Label> star1;
  engine::ComponentRef<engine::Label> star2;
  engine::ComponentRef<engine::Label> star3;
  engine::ComponentRef<engine::Label> bestTime;
  engine::ObjectRef completedMark;
  engine::Color starColor{1.0F, 0.82F, 0.3F, 1.0F};
  engine::Color emptyStarColor = engine::Color::white();
};
