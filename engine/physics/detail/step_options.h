#pragma once
// Inside the physics module, and for its tests: the physics world's shortcuts, which must never
// change a result. Tests switch them off to compare a world with them against one without.

namespace engine::physics_detail {

// How a step reaches the overlapping pairs and contact manifolds it must visit: through the
// objects it steps, or by Bullet's own walks over all of them (what either finds is treated the
// same), or whichever is cheaper at the time.
enum class Walks { Cheaper, Reached, Bullet };

struct StepOptions {
  // Islands asleep that touch nothing awake are set aside until something reaches them.
  bool parking = true;
  Walks walks = Walks::Cheaper;
};

// Applies to the live world (made if there is none yet) and to every world made after it.
void setStepOptions(const StepOptions& options);
[[nodiscard]] StepOptions stepOptions();

}  // namespace engine::physics_detail
