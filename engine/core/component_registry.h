#pragma once
// Component types by the name the scene author writes. Each type registers itself from its own
// source file (DRIVETIME_REGISTER_COMPONENT), so the loader needs no central list.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Component>()>;
  static bool add(std::string name, Factory factory);
  [[nodiscard]] static std::shared_ptr<Component> create(std::string_view name);
  [[nodiscard]] static bool has(std::string_view name);
  [[nodiscard]] static std::vector<std::string> names();
};

}  // namespace engine
