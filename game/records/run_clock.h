#pragma once
// Times a run of the level: game time from the level's start while it is being driven (not while
// lost, paused or over), a split at each finish point reached, and at the win the stars and the
// record (LevelRecords) with what the run changed. At each finish point the split shows briefly on
// the HUD against the best run's split at the same point.
//
// The level controller stays the owner of the outcome: the clock only watches the game state's
// objectives count and status, so it never changes what a level pays or when it ends.
#include <optional>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "game/records/level_records.h"

class zelko_GameController;
namespace engine {
class Label;
}  // namespace engine

class RunClock : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(RunClock)

 public:
  static inline engine::ComponentRef<RunClock> instance;

  void fields(engine::Fields& f) override;
  void awake() override;
  void update() override;

  engine::ComponentRef<zelko_GameController> controller;
  engine::ComponentRef<engine::Label> splitText;
  float splitSeconds = 3.0F;
  // Untimed levels: the par time of level i + 1 (seconds); 60 where the list is short.
  std::vector<float> parSeconds;
  // The split's colour: no best run to compare with (or level with it), ahead of it, behind it.
  engine::Color evenColor{1.0F, 0.9F, 0.5F, 1.0F};
  engine::Color aheadColor{0.45F, 0.9F, 0.5F, 1.0F};
  engine::Color behindColor{1.0F, 0.55F, 0.45F, 1.0F};

  [[nodiscard]] double elapsed() const { return elapsed_; }
  [[nodiscard]] const std::vector<double>& splits() const { return splits_; }
  // Set at the win.
  [[nodiscard]] const std::optional<LevelRecords::Outcome>& outcome() const { return outcome_; }
  [[nodiscard]] bool finished() const { return finished_; }

 private:
  void finish();
  void showSplit();
  bool begun_ = false;
  bool finished_ = false;
  int objectives_ = 0;
  double elapsed_ = 0.0;
  float splitLeft_ = 0.0F;
  std::vector<double> splits_;
  std::optional<LevelRecord> best_;
  std::optional<LevelRecords::Outcome> outcome_;
};
