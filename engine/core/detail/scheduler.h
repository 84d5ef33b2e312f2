#pragma once
// Engine-internal: the process's running routines and repeated calls. Components start and stop
// theirs through Component (startRoutine, repeatCall, ...); the frame loop steps them and a reset
// process clears them. Nothing outside engine/core includes this.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;

// The process's running routines and repeated calls, stepped by the engine once per frame.
class Scheduler {
 public:
  static Scheduler& instance();

  RoutineHandle start(Routine routine, Component* owner);
  // Starts a routine for the same owner as `parent` (a routine awaiting another).
  std::shared_ptr<RoutineState> startChild(Routine routine, RoutineState* parent);
  void stopAllOf(const Component* owner);
  void stop(const std::shared_ptr<RoutineState>& s);

  void repeat(Component* owner, std::string method, float delay, float rate);
  void cancelRepeats(const Component* owner);
  [[nodiscard]] bool isRepeating(const Component* owner, std::string_view method) const;

  // Resumes due routines, then runs due repeated calls (frame order step 5).
  void step();
  void clear();
  [[nodiscard]] std::size_t routineCount() const { return routines_.size(); }

 private:
  void resume(const std::shared_ptr<RoutineState>& s);
  [[nodiscard]] static bool due(const RoutineState& s);
  struct Repeat {
    std::weak_ptr<Component> owner;
    const Component* key;
    std::string method;
    double due;
    float rate;
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Repeat> repeats_;
};

}  // namespace engine
