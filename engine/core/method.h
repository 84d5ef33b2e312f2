#pragma once
// Handlers that a component offers by name: the scene author binds buttons and events to them, and
// repeated calls start them by name. An authored binding may carry one argument.
#include <functional>
#include <string>
#include <variant>

namespace engine {

using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
using MethodFn = std::function<void(const MethodArg&)>;

[[nodiscard]] inline int argInt(const MethodArg& a) {
  if (const int* i = std::get_if<int>(&a)) return *i;
  if (const float* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (const bool* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
[[nodiscard]] inline float argFloat(const MethodArg& a) {
  if (const float* f = std::get_if<float>(&a)) return *f;
  if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.0F;
}
[[nodiscard]] inline bool argBool(const MethodArg& a) {
  if (const bool* b = std::get_if<bool>(&a)) return *b;
  return argInt(a) != 0;
}
[[nodiscard]] inline std::string argString(const MethodArg& a) {
  if (const std::string* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

}  // namespace engine
