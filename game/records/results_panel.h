#pragma once
// The win panel's account of a run, shown while its object is active: the time taken, the time
// bonus and the level bonus the level controller computed, the multiplier that turns their sum into
// the coins paid ("(88 + 20) x 6"), the run's stars and, when it beat the best time, the news. The
// coins themselves are the controller's total label (counting up through CountUpLabel).
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class RunClock;
class zelko_GameController;
namespace engine {
class Label;
}  // namespace engine

class ResultsPanel : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(ResultsPanel)

 public:
  void fields(engine::Fields& f) override;
  void lateUpdate() override;

  engine::ComponentRef<zelko_GameController> controller;
  engine::ComponentRef<RunClock> clock;
  engine::ComponentRef<engine::Label> timeTaken;
  engine::ComponentRef<engine::Label> multiplier;
  engine::ComponentRef<engine::Label> star1;
  engine::ComponentRef<engine::Label> star2;
  engine::ComponentRef<engine::Label> star3;
  engine::ComponentRef<engine::Label> newBest;
  engine::Color starColor{1.0F, 0.8F, 0.2F, 1.0F};
  engine::Color emptyStarColor{0.7F, 0.74F, 0.8F, 1.0F};

  // "(88 + 20) x 6 = 648": how the coins paid come from the two bonuses.
  [[nodiscard]] static std::string breakdown(int timeBonus, int levelBonus, int paid);
};
