/*
 * Keeps the game's clocks, time scale and holds in one shared state, created on first use.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

Time::State& Time::state() {
  static State s;
  return s;
}

void Time::reset() {
  state() = State{};
}

float Time::timeScale() {
  return state().timeScale;
}
void Time::setTimeScale(float scale) {
  // A negative scale becomes 0, so scaled time can stop but not be set to run backwards.
  state().timeScale = std::max(0.0F, scale);
}
float Time::deltaTime() {
  return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
  return state().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
  return state().fixedDeltaTime;
}
double Time::time() {
  return state().time;
}
double Time::unscaledTime() {
  return state().unscaledTime;
}
long long Time::frameCount() {
  return state().frameCount;
}
bool Time::inFixedStep() {
  return state().inFixedStep;
}

void Time::setHold(Hold hold, bool on) {
  const auto bit = static_cast<unsigned>(hold);
  // Each hold is a bit mask, not a count: setting one twice needs a single release, and held()
  // stays true while another is set.
  state().holds = on ? (state().holds | bit) : (state().holds & ~bit);
}

bool Time::held() {
  return state().holds != 0;
}

}  // namespace engine
