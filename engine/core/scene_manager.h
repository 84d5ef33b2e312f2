#pragma once
// Scene changes. The build list, which the game gives at start-up, numbers the scenes; only the
// scenes on it can be loaded. loadScene replaces the active scene at the end of the current frame.
// loadSceneAsync returns an operation whose progress runs 0, 0.9, 1 and activates the scene at the
// start of the second frame after the request, so the caller keeps running until then; while one
// load is pending, later requests are ignored and get the pending operation back. Unknown names
// are a logged error and leave the current scene in place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

namespace detail {
struct SceneSteps;
struct SceneAccess;
}  // namespace detail

class AsyncOperation {
 public:
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return done_; }
  // True when the scene could not be loaded (unknown name or a broken file).
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& sceneName() const { return sceneName_; }

  explicit AsyncOperation(std::string name) : sceneName_(std::move(name)) {}

 private:
  // Only the scene manager moves a load on.
  friend class SceneManager;
  void setProgress(float p) { progress_ = p; }
  void finish(bool ok) {
    done_ = true;
    failed_ = !ok;
    progress_ = 1.0F;
  }

  std::string sceneName_;
  float progress_ = 0.0F;
  bool done_ = false;
  bool failed_ = false;
};

class SceneManager {
 public:
  [[nodiscard]] static const std::vector<std::string>& buildList();
  static void setBuildList(std::vector<std::string> names);
  [[nodiscard]] static int sceneCountInBuildSettings();
  [[nodiscard]] static int buildIndexOf(std::string_view name);
  [[nodiscard]] static std::optional<std::string> nameOf(int buildIndex);

  [[nodiscard]] static Scene& activeScene();
  [[nodiscard]] static Scene& persistentScene();

  static void loadScene(std::string_view name);
  static void loadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
  [[nodiscard]] static std::shared_ptr<AsyncOperation> pendingLoad();

  // Reads a scene's root objects (not yet awake); false (with the reason logged) when it cannot.
  // There is none until start-up installs one: SceneLoader::install() reads
  // assets/scenes/<Name>.json; tests install their own.
  using Source = std::function<bool(const std::string& name, std::vector<std::shared_ptr<GameObject>>& roots)>;
  static void setSource(Source source);

  // Before the old scene's objects are disabled and destroyed, every engine module's
  // sceneUnloading (engine/core/engine.h) is called with it, so modules drop what belongs to it.

 private:
  // The frame loop's steps (engine/core/detail/object_tree.h) and the load at once that the
  // program's start-up and tests use (engine/core/detail/scene_access.h); game code loads
  // scenes only through loadScene and loadSceneAsync.
  friend struct detail::SceneSteps;
  friend struct detail::SceneAccess;
  // Load at once; false (logged) when the scene is unknown or cannot be read.
  static bool loadNow(const std::string& name);
  // Activates a due background load (frame step 2).
  static void activateDue();
  // Carries out the frame's destroys, then a requested immediate load (end of frame).
  static void endOfFrame();
  // Unloads everything, the persistent scene included (a reset process). The build list and the
  // source stay as start-up set them.
  static void reset();
};

}  // namespace engine
