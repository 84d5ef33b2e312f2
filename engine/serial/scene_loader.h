#pragma once
// Scene files. A scene is {"objects": [object, ...]}; an object is
//   {"id": "car", "name": "Car", "tag": "Player", "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//    "components": [{"type": "Rigidbody", "enabled": true, "mass": 1200}, ...],
//    "children": [object, ...]}
// or a prefab instance, {"prefab": "cars/sedan.json", "id": "car", "name": ..., "transform": ...,
//   "overrides": {"<id inside the prefab>": {"active": false, "components": {"Type": {field: value}}}}},
// whose ids become "<instance id>/<inner id>" (the prefab's root takes the instance's id).
// References are "#id". A file with any error loads nothing: every error is reported with the file,
// the JSON path and the reason.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/fields.h"

namespace engine {

class GameObject;
class Scene;

class SceneLoader {
 public:
  struct Result {
    std::vector<std::shared_ptr<GameObject>> roots;
    std::vector<std::string> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
  };

  // `name` is how errors name the file; prefabs are looked up under Assets::path("prefabs").
  [[nodiscard]] static Result loadText(std::string_view text, const std::string& name);
  [[nodiscard]] static Result loadFile(const std::filesystem::path& file);
  // assets/scenes/<Name>.json
  [[nodiscard]] static Result loadScene(const std::string& sceneName);
  // loadScene as a SceneManager source: the errors go to the log; false when there were any.
  static bool loadInto(const std::string& sceneName, std::vector<std::shared_ptr<GameObject>>& roots);
  // Makes SceneManager read scenes from assets/scenes (start-up; the engine's core does not know
  // the file format, so it has no source of its own until this is called).
  static void install();

  // The object tree with every declared field (authored and run-time) of every component.
  [[nodiscard]] static Json dumpObject(const GameObject& object);
  [[nodiscard]] static Json dumpScene(const Scene& scene);

  // Validates every scene and prefab under the assets folder; returns the errors of the first
  // file that has any, or none.
  [[nodiscard]] static std::vector<std::string> checkAll(const std::filesystem::path& assetsRoot);
};

}  // namespace engine
