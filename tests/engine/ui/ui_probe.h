/*
 * The methods named in fields() are what a binding can call by name; both append to calls, which
 * tests read and clear.
 */
#pragma once
// A component whose handlers record each call and its argument, for binding and click tests.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/serial/fields.h"

namespace ui_test {

class UiProbe : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(UiProbe)

 public:
  std::vector<std::string> calls;

  void fields(engine::Fields& f) override {
    f.method("Hit", [this](const engine::MethodArg& a) { calls.push_back("Hit:" + describe(a)); });
    f.method("Other", [this] { calls.emplace_back("Other"); });
  }

  static std::string describe(const engine::MethodArg& a) {
    if (std::holds_alternative<int>(a)) return std::to_string(std::get<int>(a));
    // to_string writes six decimals, so 0.25 gives "0.250000" and is cut to "0.25".
    if (std::holds_alternative<float>(a)) return std::to_string(std::get<float>(a)).substr(0, 4);
    if (std::holds_alternative<bool>(a)) return std::get<bool>(a) ? "true" : "false";
    if (std::holds_alternative<std::string>(a)) return std::get<std::string>(a);
    // Reached when the argument holds none of the four types above.
    return "-";
  }
};

}  // namespace ui_test
