#pragma once
// Adaptive quality: holds the frame rate at 60 frames a second on a device that cannot draw every
// frame at full quality. The steps, best first: the 3D view drawn at a render scale from 1.0 down
// to 0.5 (upscaled in the final blit; the UI is always drawn at the window's own resolution), then
// the camera's post-processing (motion blur) off, then the particles off. In `Auto` the governor
// watches the real time between frames and steps down when a window of frames runs over 16.7 ms,
// and back up when a window has plenty of room; `High` keeps the best step, `Low` the cheapest.
// The player's choice is the game's to keep (the settings panel keeps it in the preference store).
// Only a device that draws for real feeds it (RenderDevice::measuresFrames): headless runs and
// tests stay at the best step, so they are deterministic.
#include <string_view>

namespace engine {

enum class QualityMode { Auto = 0, High = 1, Low = 2 };

class QualityGovernor {
 public:
  static constexpr double kTargetSeconds = 1.0 / 60.0;
  // Frames per decision window.
  static constexpr int kWindow = 20;
  // Step 0 is the best; kSteps - 1 the cheapest.
  static constexpr int kSteps = 8;

  [[nodiscard]] static QualityGovernor& instance();

  [[nodiscard]] QualityMode mode() const { return mode_; }
  void setMode(QualityMode mode);
  [[nodiscard]] static std::string_view modeName(QualityMode mode);

  // One frame's real duration, in seconds (the time since the previous frame began).
  void frameTook(double seconds);

  [[nodiscard]] int step() const;
  [[nodiscard]] float renderScale() const;
  [[nodiscard]] bool postEffectsOn() const;
  [[nodiscard]] bool particlesOn() const;

  // Auto's own step, for benchmarks and tests.
  [[nodiscard]] int autoStep() const { return autoStep_; }
  void reset();

 private:
  QualityMode mode_ = QualityMode::Auto;
  int autoStep_ = 0;
  int frames_ = 0;
  double sum_ = 0.0;
  int roomyWindows_ = 0;
};

}  // namespace engine
