/*
 * Maps type names to factories; registration fills the map and the lookups read it.
 */
#include "engine/core/component_registry.h"

#include <map>

#include "engine/core/component.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
  // A function-local static is built on first use, so registrations that run during the static
  // initialisation of other source files find it ready.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
  return t;
}
}  // namespace

bool ComponentRegistry::add(std::string name, Factory factory) {
  // A name added twice keeps the later factory.
  table()[std::move(name)] = std::move(factory);
  return true;
}

std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) {
  auto it = table().find(name);
  if (it == table().end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::has(std::string_view name) {
  return table().find(name) != table().end();
}

std::vector<std::string> ComponentRegistry::names() {
  std::vector<std::string> out;
  for (const auto& [n, f] : table()) out.push_back(n);
  return out;
}

}  // namespace engine
