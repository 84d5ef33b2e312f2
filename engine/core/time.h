#pragma once
// Game time. Scaled time is what gameplay runs on: it stands still at time scale 0, and so do the
// fixed steps, scaled waits and repeated calls. Unscaled time always follows the frame clock. Each
// value is read once per frame by the engine, so every component of a frame sees the same moment.

namespace engine {

namespace detail {
struct ClockAccess;
}  // namespace detail

class Time {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02F;

  [[nodiscard]] static float timeScale();
  static void setTimeScale(float scale);

  // Scaled length of this frame; inside a fixed step, the fixed step's length.
  [[nodiscard]] static float deltaTime();
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float fixedDeltaTime();
  // Scaled and unscaled seconds since the engine started.
  [[nodiscard]] static double time();
  [[nodiscard]] static double unscaledTime();
  [[nodiscard]] static long long frameCount();
  [[nodiscard]] static bool inFixedStep();

  // Something outside the game holds its clock: the app has lost the focus, or a full-screen ad
  // covers it. While any hold is on, scaled time does not advance (no fixed steps, no physics,
  // no scaled waits or repeated calls) exactly as at time scale 0, but the time scale itself is
  // left alone, so the game's own pause state is what it was when the hold is released.
  enum class Hold : unsigned { Focus = 1U, FullScreenAd = 2U };
  static void setHold(Hold hold, bool on);
  [[nodiscard]] static bool held();

  // The frame loop alone advances the clocks (engine/core/detail/object_tree.h).
 private:
  friend struct detail::ClockAccess;
  struct State {
    float timeScale = 1.0F;
    float deltaTime = 0.0F;
    float unscaledDeltaTime = 0.0F;
    float fixedDeltaTime = kDefaultFixedDeltaTime;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedStep = false;
    unsigned holds = 0;
  };
  static State& state();
  static void reset();
};

}  // namespace engine
