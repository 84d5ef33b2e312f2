#pragma once
// The live components of every loaded scene: those whose object is active in its hierarchy, that
// are enabled and not destroyed, in tree order (active scene first, then the persistent one; depth
// first, components in the order they were added). The lists are gathered again only when the tree
// has changed (detail::structureVersion), and they are grouped by concrete type as they are
// gathered, so a search for one type costs the number of components of that type, not a walk of
// the tree with a cast per component. Lists returned by reference hold until the next change of
// the tree: copy them before changing it.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class LiveComponents {
 public:
  // Every live component, owning (the frame loop keeps them alive for the length of a step).
  [[nodiscard]] static const std::vector<std::shared_ptr<Component>>& all();
  [[nodiscard]] static const std::vector<Component*>& allRaw();
  // The live components whose type has a fixed, frame or late step (Component::stepsEachFrame),
  // in tree order.
  [[nodiscard]] static const std::vector<Component*>& stepping();

  // The live components of type T or a type derived from it, in tree order. T may also be an
  // interface that components implement beside Component (a marker class).
  template <class T>
  [[nodiscard]] static const std::vector<T*>& ofType() {
    static_assert(std::is_polymorphic_v<T>, "ofType<T> needs a Component type or a polymorphic interface");
    struct Cache {
      std::uint64_t generation = 0;
      std::vector<T*> items;
    };
    static Cache cache;
    refresh();
    if (cache.generation != generation()) {
      cache.items.clear();
      forEachMatching([](const Component* sample) { return dynamic_cast<const T*>(sample) != nullptr; },
                      [](Component* c) {
                        // Once per change of the tree; a cross-cast when T is an interface.
                        if constexpr (std::is_base_of_v<Component, T>)
                          cache.items.push_back(static_cast<T*>(c));
                        else
                          cache.items.push_back(dynamic_cast<T*>(c));
                      });
      cache.generation = generation();
    }
    return cache.items;
  }

  // Bumped each time the lists are gathered again (and at a reset).
  [[nodiscard]] static std::uint64_t generation();
  // Gathers the lists again if the tree has changed since.
  static void refresh();

 private:
  // Drops the lists (a reset process: Engine::reset).
  friend class Engine;
  static void reset();
  using Matches = bool (*)(const Component*);
  using Collect = void (*)(Component*);
  // Calls `collect` in tree order for every live component whose concrete type `matches` (asked
  // once per concrete type, with one of its components).
  static void forEachMatching(Matches matches, Collect collect);
};

}  // namespace engine
