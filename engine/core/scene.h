#pragma once
// A scene is a named set of root objects. The active scene is the one loaded last; the persistent
// scene holds the objects that survive scene changes. Roots are kept in file order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int buildIndex() const { return buildIndex_; }
  [[nodiscard]] const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  // Adds a root and brings its components to life (awake, onEnable) when it is active.
  void addRoot(std::shared_ptr<GameObject> root);
  // Adds several roots, creating all before any awakes (a freshly loaded scene).
  void addRoots(std::vector<std::shared_ptr<GameObject>> roots);
  std::shared_ptr<GameObject> takeRoot(GameObject* root);
  // Destroys every object at once: onDisable and onDestroy, children before parents.
  void clear();

 private:
  std::string name_;
  int buildIndex_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

}  // namespace engine
