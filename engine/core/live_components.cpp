/*
 * Keeps flat lists of the live components so that the frame loop and searches by type need not
 * walk the tree. Each access goes through refresh, which gathers everything again in one walk when
 * the structure version has moved and then raises the generation. The typed caches in ofType
 * compare that generation and refill themselves through forEachMatching.
 */
#include "engine/core/live_components.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/detail/object_tree.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

struct Lists {
  std::vector<std::shared_ptr<Component>> owned;
  std::vector<Component*> raw;
  std::vector<Component*> stepping;
  // Positions in `raw` of each concrete type's components, ascending.
  std::unordered_map<std::type_index, std::vector<std::uint32_t>> byType;
  // The structure version counts up from 0, so this value makes the first refresh gather.
  unsigned long long version = ~0ULL;
  std::uint64_t generation = 0;
};

Lists& lists() {
  static Lists l;
  return l;
}

}  // namespace

void LiveComponents::refresh() {
  Lists& l = lists();
  if (l.version == detail::structureVersion()) return;
  l.owned.clear();
  l.raw.clear();
  l.stepping.clear();
  // Empties the position lists but keeps the map entries, so types that are still present reuse
  // their storage.
  for (auto& [type, positions] : l.byType) positions.clear();
  for (GameObject* root : GameObject::allRoots()) {
    root->walk(false, [&l](const GameObject& o) {
      for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        const Component& ref = *c;
        // The size before the push is the index the component is about to get in `raw`.
        l.byType[std::type_index(typeid(ref))].push_back(static_cast<std::uint32_t>(l.raw.size()));
        l.raw.push_back(c.get());
        if (c->stepsEachFrame()) l.stepping.push_back(c.get());
        l.owned.push_back(c);
      }
    });
  }
  // forEachMatching takes the front of each list as its sample, so no empty list may remain.
  std::erase_if(l.byType, [](const auto& entry) { return entry.second.empty(); });
  l.version = detail::structureVersion();
  ++l.generation;
}

const std::vector<std::shared_ptr<Component>>& LiveComponents::all() {
  refresh();
  return lists().owned;
}

const std::vector<Component*>& LiveComponents::allRaw() {
  refresh();
  return lists().raw;
}

const std::vector<Component*>& LiveComponents::stepping() {
  refresh();
  return lists().stepping;
}

// Does not refresh: call refresh first, as ofType does, or the number may belong to stale lists.
std::uint64_t LiveComponents::generation() {
  return lists().generation;
}

void LiveComponents::reset() {
  Lists& l = lists();
  // Keep counting: a cache filled before the reset must not match a list gathered after it.
  const std::uint64_t generation = l.generation;
  l = Lists{};
  l.generation = generation + 1;
}

// Expects refreshed lists. With one matching type its positions are used directly, without a copy.
// With more they are merged and sorted back into tree order, as the map has no useful order: {0,
// 3} and {1} become {0, 3, 1}, then {0, 1, 3}.
void LiveComponents::forEachMatching(Matches matches, Collect collect) {
  Lists& l = lists();
  const std::vector<std::uint32_t>* only = nullptr;
  std::vector<std::uint32_t> merged;
  int matched = 0;
  for (const auto& [type, positions] : l.byType) {
    if (!matches(l.raw[positions.front()])) continue;
    if (++matched == 1) {
      only = &positions;
      continue;
    }
    if (matched == 2) merged.assign(only->begin(), only->end());
    merged.insert(merged.end(), positions.begin(), positions.end());
  }
  if (matched == 0) return;
  if (matched > 1) {
    std::sort(merged.begin(), merged.end());
    only = &merged;
  }
  for (std::uint32_t i : *only) collect(l.raw[i]);
}

}  // namespace engine
