#pragma once
// Frame pacing: where the display does not hold the game to its refresh (no vsync, a virtual X
// server, a swap interval the driver ignores), the window would draw as fast as it can: hundreds
// of frames a second in a menu, a phone's battery spent on frames nobody sees, and frame times
// that jump with every scene. The pacer keeps frames on a grid of one period (1/60 s): after a
// frame is presented it says when the next may begin. Frames that come in late are not caught up
// (the grid starts again from the late one), and where the swap itself already waits for the
// display the frames arrive on time and the pacer never holds them.
//
// It also times each frame for the quality governor: the interval from one frame's beginning to
// the next (what the player sees), and how much of it was the game's own work (the rest was spent
// waiting for the grid), which is the room the governor has to raise the quality.
//
// Times are seconds on any steady clock: the caller reads the clock and does the waiting, so
// tests drive it with made-up times.

namespace engine {

struct FrameTiming {
  // From the beginning of the last frame to the beginning of this one.
  double interval = 0.0;
  // The part of `interval` spent on the frame (input, update, render, present), without the wait.
  double busy = 0.0;
};

class FramePacer {
 public:
  // A wait shorter than this is not worth a sleep (the wake-up may overshoot it): the frame goes
  // at once and the grid starts again from it.
  static constexpr double kMinWait = 0.001;

  // `period` 0: no pacing (the pacer only times frames).
  explicit FramePacer(double period) : period_(period) {}

  [[nodiscard]] double period() const { return period_; }
  // A new period from the next frame on (a window hidden draws far less often).
  void setPeriod(double period) { period_ = period; }

  // The frame was handed to the display at `now`: the moment the next frame should begin, `now`
  // itself when it is due already (or when nothing is paced).
  [[nodiscard]] double presented(double now);
  // The next frame begins at `now` (after the wait, if any); returns the timing of the frame that
  // ended here. The first call only starts the clock (its timing is all zero).
  FrameTiming begins(double now);

 private:
  double period_;
  bool started_ = false;
  // When the last frame began, and when it was presented.
  double began_ = 0.0;
  double presentedAt_ = 0.0;
  // The grid point the last frame was given: the next is one period later.
  double slot_ = 0.0;
};

}  // namespace engine
