#pragma once
// A component that records the callbacks it receives, in order, into a shared journal.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/serial/fields.h"

namespace testing_support {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(Recorder)
 public:
  void fields(engine::Fields& f) override {
    f("label", label);
    f("count", count);
    f("speed", speed);
    f("target", target);
    f("peer", peer);
    f("names", names);
    f.state("ticks", ticks);
    f.method("Tick", [this] {
      note("Tick");
      ++ticks;
    });
    f.method("Stop", [this] { cancelRepeatCalls(); });
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void update() override { ++updates; }
  void onDestroy() override { note("onDestroy"); }
  void note(const std::string& what) const { journal().push_back(label + ":" + what); }

  std::string label;
  int count = 0;
  float speed = 0.0F;
  engine::ObjectRef target;
  engine::ComponentRef<Recorder> peer;
  std::vector<std::string> names;
  int ticks = 0;
  int updates = 0;
};

}  // namespace testing_support
