#pragma once
// The process-wide list of a service's live instances, in the order they woke up. Instance 0 is
// the one that game code talks to; it may be absent, and users test for that at the moment of use.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace sdk::rewards {

template <class T>
class InstanceList {
 public:
  static void add(T* t) {
    if (std::find(list().begin(), list().end(), t) == list().end()) list().push_back(t);
  }
  static void remove(T* t) { std::erase(list(), t); }
  [[nodiscard]] static T* at(std::size_t index) { return index < list().size() ? list()[index] : nullptr; }
  [[nodiscard]] static const std::vector<T*>& all() { return list(); }

 private:
  static std::vector<T*>& list() {
    static std::vector<T*> instances;
    return instances;
  }
};

}  // namespace sdk::rewards
