#include "engine/render/quality_governor.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
// Step by step: render scale, post-processing, particles.
struct Step {
  float scale;
  bool post;
  bool particles;
};
constexpr std::array<Step, QualityGovernor::kSteps> kTable{{
    {1.0F, true, true},
    {0.9F, true, true},
    {0.8F, true, true},
    {0.7F, true, true},
    {0.6F, true, true},
    {0.5F, true, true},
    {0.5F, false, true},
    {0.5F, false, false},
}};

// Over this mean frame time a window steps down; under the lower one, windows in a row step up.
constexpr double kDownAt = QualityGovernor::kTargetSeconds * 1.04;
constexpr double kUpAt = QualityGovernor::kTargetSeconds * 0.72;
constexpr int kRoomyWindowsToStepUp = 3;
// A frame this long is a stall (loading a scene, the window dragged), not a measure of quality.
constexpr double kStall = 0.25;
}  // namespace

QualityGovernor& QualityGovernor::instance() {
  static QualityGovernor g;
  return g;
}

std::string_view QualityGovernor::modeName(QualityMode mode) {
  switch (mode) {
    case QualityMode::High: return "High";
    case QualityMode::Low: return "Low";
    case QualityMode::Auto: break;
  }
  return "Auto";
}

void QualityGovernor::setMode(QualityMode mode) {
  mode_ = mode;
  frames_ = 0;
  sum_ = 0.0;
  roomyWindows_ = 0;
}

void QualityGovernor::frameTook(double seconds) {
  if (mode_ != QualityMode::Auto || seconds <= 0.0 || seconds > kStall) return;
  sum_ += seconds;
  if (++frames_ < kWindow) return;
  const double mean = sum_ / frames_;
  frames_ = 0;
  sum_ = 0.0;
  if (mean > kDownAt) {
    roomyWindows_ = 0;
    if (autoStep_ + 1 < kSteps) ++autoStep_;
  } else if (mean < kUpAt) {
    // Up only after several roomy windows: one step up must not at once cost the next step down.
    if (++roomyWindows_ >= kRoomyWindowsToStepUp && autoStep_ > 0) {
      --autoStep_;
      roomyWindows_ = 0;
    }
  } else {
    roomyWindows_ = 0;
  }
}

int QualityGovernor::step() const {
  switch (mode_) {
    case QualityMode::High: return 0;
    case QualityMode::Low: return kSteps - 1;
    case QualityMode::Auto: break;
  }
  return autoStep_;
}

float QualityGovernor::renderScale() const {
  return kTable[static_cast<std::size_t>(step())].scale;
}
bool QualityGovernor::postEffectsOn() const {
  return kTable[static_cast<std::size_t>(step())].post;
}
bool QualityGovernor::particlesOn() const {
  return kTable[static_cast<std::size_t>(step())].particles;
}

void QualityGovernor::reset() {
  *this = QualityGovernor{};
}

}  // namespace engine
