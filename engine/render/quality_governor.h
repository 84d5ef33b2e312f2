#pragma once
// Adaptive quality: holds the frame rate at 60 frames a second on a device that cannot draw every
// frame at full quality. The steps, best first: the 3D view drawn at a render scale from 1.0 down
// to 0.5 (upscaled in the final blit; the UI is always drawn at the window's own resolution), then
// the camera's post-processing (motion blur) off, then the particles off, and last, for Auto only,
// the 3D view at 0.35 (a device so slow or so loaded that even that is too much; docs/decisions.md).
// `High` keeps the best step, `Low` the 0.5 step without blur and particles (the cheapest a player
// picks to keep); in `Auto` the governor chooses from each frame's timing, which the
// window backend hands it (engine/app/frame_pacer.h): the interval the player saw and the part of
// it that was work. The player's choice is the game's to keep (the settings panel keeps it in the
// preference store). Only a device that draws for real is fed: headless runs and tests stay at
// the best step, so they are deterministic.
//
// How Auto decides, once per window of kWindow frames:
// - The window's cost is the 75th percentile of its frames' work (one slow frame in four is
//   noise; more is the load). Over 1.05 x 16.7 ms is too slow: the governor goes down at once to
//   the first step whose cost, predicted from the relative cost of the steps, is at most
//   0.85 x 16.7 ms, however many steps that skips.
// - The relative costs start from a model (a fixed part plus a part that follows the pixel count;
//   the blur and the particles a share of what is left) and are learnt from what the frames
//   measure after each change, so the next jump lands where the load allows.
// - Up only after kRoomyWindows windows in a row predict that the better step costs at most
//   0.8 x 16.7 ms (by up to two steps a move): between 0.8 and 1.05 nothing moves, so the
//   governor does not oscillate.
// - A step up that runs over within two windows is taken back to the step it came from, and that
//   step is not tried again for a while, twice as long after each failure (up to a minute).
// - Where the work cannot be told from the interval (the swap waits for the display, a browser's
//   animation frames), the frames on target say nothing about room: after a steady while the
//   governor tries one step up, with the same taking back.
// - A frame over a quarter second is a stall (a scene loading, the window dragged), not a measure.
#include <array>
#include <string_view>

namespace engine {

enum class QualityMode { Auto = 0, High = 1, Low = 2 };

class QualityGovernor {
 public:
  static constexpr double kTargetSeconds = 1.0 / 60.0;
  // Frames per decision window (a quarter second at 60 frames a second).
  static constexpr int kWindow = 15;
  // Roomy windows in a row before a step up.
  static constexpr int kRoomyWindows = 4;
  // Steady windows in a row (frames on target, the room unknown) before a trial step up.
  static constexpr int kProbeWindows = 20;
  // Step 0 is the best; kSteps - 1 the cheapest, which only Auto goes to; kLowStep is `Low`.
  static constexpr int kSteps = 9;
  static constexpr int kLowStep = 7;

  [[nodiscard]] static QualityGovernor& instance();

  [[nodiscard]] QualityMode mode() const { return mode_; }
  void setMode(QualityMode mode);
  [[nodiscard]] static std::string_view modeName(QualityMode mode);

  // One frame's timing, in seconds: from its beginning to the next one's, and the part of that
  // which was work (the rest was the wait for the next frame's turn). Where the wait cannot be
  // told apart, `busy` is the whole interval.
  void frameTook(double interval, double busy);

  [[nodiscard]] int step() const;
  [[nodiscard]] float renderScale() const;
  [[nodiscard]] bool postEffectsOn() const;
  [[nodiscard]] bool particlesOn() const;

  // Auto's own step, for benchmarks and tests.
  [[nodiscard]] int autoStep() const { return autoStep_; }
  // The cost of a step relative to the best, as learnt so far.
  [[nodiscard]] double relativeCost(int step) const;
  void reset();

 private:
  void decide();
  void moveTo(int step, bool trial);
  void learn(double cost, bool trusted);

  QualityMode mode_ = QualityMode::Auto;
  int autoStep_ = 0;
  std::array<double, kWindow> busy_{};
  std::array<double, kWindow> interval_{};
  int frames_ = 0;
  std::array<double, kSteps> cost_{};
  bool costsReady_ = false;
  // Windows in a row that had room for a better step; that were steady with the room unknown.
  int roomyWindows_ = 0;
  int steadyWindows_ = 0;
  // After a move: the window to leave out (the new targets settling) and the step and cost before
  // it, to learn the relative cost from.
  bool settling_ = false;
  int fromStep_ = -1;
  double fromCost_ = 0.0;
  // After a step up: windows left in which running over takes it back, to the step it came from.
  int trialWindows_ = 0;
  int trialFrom_ = 0;
  // Per step: windows left before a step up to it is tried again, and the next such wait.
  std::array<int, kSteps> blocked_{};
  std::array<int, kSteps> backoff_{};
};

}  // namespace engine
