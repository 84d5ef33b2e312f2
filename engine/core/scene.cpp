/*
 * Keeps a scene's root objects and tells each one which scene it belongs to. A root is given its
 * scene and listed before refreshActive() brings it to life; taking or clearing roots raises the
 * shared structure version.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/detail/object_tree.h"
#include "engine/core/game_object.h"

namespace engine {

Scene::~Scene() = default;

void Scene::addRoot(std::shared_ptr<GameObject> root) {
  GameObject& ref = *root;
  root->setSceneRoot(this);
  roots_.push_back(std::move(root));
  ref.refreshActive();
}

void Scene::addRoots(std::vector<std::shared_ptr<GameObject>> roots) {
  std::vector<GameObject*> added;
  for (auto& r : roots) {
    r->setSceneRoot(this);
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  for (GameObject* r : added) r->refreshActive();
}

std::shared_ptr<GameObject> Scene::takeRoot(GameObject* root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
  if (it == roots_.end()) return nullptr;
  // Copied before the erase, which could otherwise drop the last reference.
  auto out = *it;
  roots_.erase(it);
  ++detail::structureVersion();
  out->setSceneRoot(nullptr);
  return out;
}

void Scene::clear() {
  ++detail::structureVersion();
  // Moved out first, so the scene already reads as empty during the teardown, which runs from the
  // last root to the first.
  auto roots = std::move(roots_);
  roots_.clear();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) detail::tearDownObjectTree(**it);
  for (auto& r : roots) r->setSceneRoot(nullptr);
}

}  // namespace engine
