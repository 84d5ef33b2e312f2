#include "engine/render/quality_governor.h"

#include <algorithm>
#include <cstddef>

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
    {0.35F, false, false},
}};

constexpr double kTarget = QualityGovernor::kTargetSeconds;
// A window whose cost is over this steps down.
constexpr double kDownAt = kTarget * 1.05;
// A step down lands where the predicted cost is at most this; a step up needs this much room.
constexpr double kAimAt = kTarget * 0.85;
constexpr double kUpAt = kTarget * 0.8;
constexpr int kMostUp = 2;
// A frame this long is a stall (loading a scene, the window dragged), not a measure of quality.
constexpr double kStall = 0.25;
// A frame that waited at least this long for its turn left that much room.
constexpr double kWaited = 0.0005;
// The first wait after a failed step up, in windows (two seconds), and the longest (a minute).
constexpr int kFirstBackoff = 8;
constexpr int kLongestBackoff = 240;

// The model the relative costs start from: a fixed part (the UI at native size, the physics, the
// copy to the display) and a part that follows the 3D view's pixels; the blur takes a fifth of
// what is left at its step, the particles a twentieth.
constexpr double kFixedShare = 0.3;
constexpr double kBlurKeeps = 0.8;
constexpr double kParticlesKeep = 0.95;

std::array<double, QualityGovernor::kSteps> modelCosts() {
  std::array<double, QualityGovernor::kSteps> c{};
  for (std::size_t i = 0; i < kTable.size(); ++i) {
    const double s = kTable[i].scale;
    c[i] = (kFixedShare + (1.0 - kFixedShare) * s * s) * (kTable[i].post ? 1.0 : kBlurKeeps) *
           (kTable[i].particles ? 1.0 : kParticlesKeep);
  }
  return c;
}

template <std::size_t N>
double upperQuartile(std::array<double, N> v) {
  const auto k = static_cast<std::ptrdiff_t>((N * 3) / 4);
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[static_cast<std::size_t>(k)];
}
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
  roomyWindows_ = 0;
  steadyWindows_ = 0;
  settling_ = true;
  fromStep_ = -1;
  trialWindows_ = 0;
}

double QualityGovernor::relativeCost(int step) const {
  if (!costsReady_) return modelCosts()[static_cast<std::size_t>(std::clamp(step, 0, kSteps - 1))];
  return cost_[static_cast<std::size_t>(std::clamp(step, 0, kSteps - 1))];
}

void QualityGovernor::frameTook(double interval, double busy) {
  if (mode_ != QualityMode::Auto || interval <= 0.0 || interval > kStall) return;
  if (!costsReady_) {
    cost_ = modelCosts();
    costsReady_ = true;
  }
  const auto i = static_cast<std::size_t>(frames_);
  interval_[i] = interval;
  busy_[i] = std::clamp(busy, 0.0, interval);
  if (++frames_ < kWindow) return;
  frames_ = 0;
  decide();
}

void QualityGovernor::moveTo(int step, bool trial) {
  roomyWindows_ = 0;
  steadyWindows_ = 0;
  trialWindows_ = trial ? 2 : 0;
  if (trial) trialFrom_ = autoStep_;
  if (step == autoStep_) return;
  fromStep_ = autoStep_;
  autoStep_ = step;
  settling_ = true;
}

void QualityGovernor::learn(double cost, bool trusted) {
  const int from = fromStep_;
  fromStep_ = -1;
  if (from < 0 || !trusted || fromCost_ <= 0.0 || cost <= 0.0) return;
  // The frames before and after the move measured the two steps' ratio. The step other than the
  // best (whose cost is 1 by definition) takes it, half old and half new.
  const auto idx = [](int step) { return static_cast<std::size_t>(step); };
  const int at = autoStep_ == 0 ? from : autoStep_;
  const double measured = autoStep_ == 0 ? fromCost_ / cost : cost_[idx(from)] * cost / fromCost_;
  cost_[idx(at)] = std::clamp(0.5 * cost_[idx(at)] + 0.5 * measured, 0.05, 1.0);
  // Cheaper steps never cost more than dearer ones.
  for (int i = 1; i < at; ++i) cost_[idx(i)] = std::max(cost_[idx(i)], cost_[idx(at)]);
  for (int i = at + 1; i < kSteps; ++i) cost_[idx(i)] = std::min(cost_[idx(i)], cost_[idx(at)]);
}

void QualityGovernor::decide() {
  for (int& b : blocked_) b = std::max(0, b - 1);
  const double cost = upperQuartile(busy_);
  const double interval = upperQuartile(interval_);
  int waited = 0;
  for (std::size_t i = 0; i < busy_.size(); ++i) waited += interval_[i] - busy_[i] >= kWaited ? 1 : 0;
  // Hardly a frame waited for its turn: the work cannot be told from the interval. Frames over
  // the budget do not wait either, but there the interval is the work (or, where the swap waits
  // for the display, a little more): a safe measure to learn from.
  const bool saturated = waited * 4 < kWindow;
  const bool measured = !saturated || cost > kDownAt;
  if (settling_) {
    // The window after a move holds the change itself (new targets, a first frame at the new
    // size); what it measured is kept for learning only when no move is pending.
    settling_ = false;
    return;
  }
  learn(cost, measured);
  const int s = autoStep_;
  const auto at = [this](int step) { return cost_[static_cast<std::size_t>(step)]; };
  const double load = cost / at(s);
  fromCost_ = measured ? cost : 0.0;

  if (cost > kDownAt) {
    int next = s + 1;
    while (next < kSteps - 1 && load * at(next) > kAimAt) ++next;
    if (trialWindows_ > 0) {
      // The step up did not hold: back where it held, and that step waits before it is tried
      // again.
      auto& backoff = backoff_[static_cast<std::size_t>(s)];
      backoff = backoff == 0 ? kFirstBackoff : std::min(backoff * 2, kLongestBackoff);
      blocked_[static_cast<std::size_t>(s)] = backoff;
      next = std::max(trialFrom_, s + 1);
    }
    moveTo(std::min(next, kSteps - 1), false);
    return;
  }
  if (trialWindows_ > 0 && --trialWindows_ == 0) backoff_[static_cast<std::size_t>(s)] = 0;
  if (s == 0) return;

  if (!saturated && blocked_[static_cast<std::size_t>(s - 1)] == 0 && load * at(s - 1) <= kUpAt) {
    if (++roomyWindows_ < kRoomyWindows) return;
    // Up by at most kMostUp steps a move: the prediction is only as good as the scene is steady
    // (a level's start and its driving cost differently), and a wrong step up costs frames.
    int next = s - 1;
    while (next > 0 && s - next < kMostUp && blocked_[static_cast<std::size_t>(next - 1)] == 0 &&
           load * at(next - 1) <= kUpAt)
      --next;
    moveTo(next, true);
    return;
  }
  roomyWindows_ = 0;
  // On target with the room unknown: a trial step up now and then.
  if (saturated && interval <= kTarget * 1.1 && blocked_[static_cast<std::size_t>(s - 1)] == 0) {
    if (++steadyWindows_ >= kProbeWindows) moveTo(s - 1, true);
    return;
  }
  steadyWindows_ = 0;
}

int QualityGovernor::step() const {
  switch (mode_) {
    case QualityMode::High: return 0;
    case QualityMode::Low: return kLowStep;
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
