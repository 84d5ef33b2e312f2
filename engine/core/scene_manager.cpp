/*
 * Takes requests for scene changes and carries them out at fixed points of the frame. loadScene()
 * and loadSceneAsync() only note a request in the shared State. activateDue() later carries out
 * the background one and endOfFrame() the immediate one, both through loadNow(), which reads the
 * new roots from the installed source before it tears the old scene down. A failed read therefore
 * leaves the active scene untouched.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/detail/object_tree.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

namespace {

struct Pending {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  long long requestFrame = 0;
};

struct State {
  // The game gives its scenes at start-up.
  std::vector<std::string> buildList;
  // Before the first load the active scene is a nameless, empty one with build index -1, so
  // activeScene() has something to return.
  std::unique_ptr<Scene> active = std::make_unique<Scene>("", -1);
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::optional<Pending> async;
  std::optional<std::string> immediate;
  SceneManager::Source source;
};

State& st() {
  static State s;
  return s;
}

bool knownName(std::string_view name) {
  return SceneManager::buildIndexOf(name) >= 0;
}

}  // namespace

const std::vector<std::string>& SceneManager::buildList() {
  return st().buildList;
}
void SceneManager::setBuildList(std::vector<std::string> names) {
  st().buildList = std::move(names);
}
int SceneManager::sceneCountInBuildSettings() {
  return static_cast<int>(st().buildList.size());
}

int SceneManager::buildIndexOf(std::string_view name) {
  const auto& l = st().buildList;
  // A name listed twice gives its first index.
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

std::optional<std::string> SceneManager::nameOf(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return std::nullopt;
  return st().buildList[static_cast<std::size_t>(buildIndex)];
}

Scene& SceneManager::activeScene() {
  return *st().active;
}
Scene& SceneManager::persistentScene() {
  return *st().persistent;
}

void SceneManager::loadScene(std::string_view name) {
  if (!knownName(name)) {
    log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return;
  }
  if (st().async || st().immediate) return;
  st().immediate = std::string(name);
}

void SceneManager::loadScene(int buildIndex) {
  auto name = nameOf(buildIndex);
  if (!name) {
    log::error("Scene with build index {} couldn't be loaded because it is not in the build list", buildIndex);
    return;
  }
  loadScene(*name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
  if (!knownName(name)) {
    log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    // An operation that has already finished as failed, not null, so a caller can await it, go on
    // at once and test failed().
    auto op = std::make_shared<AsyncOperation>(std::string(name));
    op->finish(false);
    return op;
  }
  // The pending operation comes back even when another name was asked for; its sceneName() tells
  // which scene is loading.
  if (st().async) return st().async->op;
  auto op = std::make_shared<AsyncOperation>(std::string(name));
  st().async = Pending{op, std::string(name), Time::frameCount()};
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
  auto name = nameOf(buildIndex);
  if (!name) {
    log::error("Scene with build index {} couldn't be loaded because it is not in the build list", buildIndex);
    // There is no name to give, so the operation carries the number as text.
    auto op = std::make_shared<AsyncOperation>(std::to_string(buildIndex));
    op->finish(false);
    return op;
  }
  return loadSceneAsync(*name);
}

std::shared_ptr<AsyncOperation> SceneManager::pendingLoad() {
  return st().async ? st().async->op : nullptr;
}

void SceneManager::setSource(Source source) {
  st().source = std::move(source);
}

bool SceneManager::loadNow(const std::string& name) {
  const int index = buildIndexOf(name);
  if (index < 0) {
    log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return false;
  }
  // Build the new scene first, so a broken file leaves the current one running.
  // Objects are read before the swap and belong to no scene yet, so nothing awakes until then.
  std::vector<std::shared_ptr<GameObject>> roots;
  const Source& src = st().source;
  if (!src) {
    log::error("Scene '{}' could not be loaded: no scene source is installed", name);
    return false;
  }
  if (!src(name, roots)) {
    log::error("Scene '{}' could not be loaded", name);
    return false;
  }
  // Modules drop what belongs to the old scene first (physics its pairs, the UI its pointer and
  // focus), then its objects get onDisable and onDestroy.
  for (const auto& m : Engine::modules()) m->sceneUnloading(*st().active);
  st().active->clear();
  // The destroy queue is worked off while the old Scene object still exists; the next line frees
  // it.
  detail::processDestroyQueue();
  // Replaced before the roots are added, so code that runs on awake gets the new scene from
  // activeScene().
  st().active = std::make_unique<Scene>(name, index);
  // They awake now, in file order, all created before the first awake.
  st().active->addRoots(std::move(roots));
  return true;
}

void SceneManager::activateDue() {
  if (!st().async) return;
  Pending& p = *st().async;
  // For a request made in frame 10, frame 11 gives 1 and only sets the progress to 0.9; frame 12
  // gives 2 and the scene is loaded.
  const long long waited = Time::frameCount() - p.requestFrame;
  if (waited < 2) {
    p.op->setProgress(0.9F);
    return;
  }
  // The request is moved out and cleared before loading, because objects awaking in the new scene
  // may ask for another load, which would otherwise be given this old operation.
  Pending done = std::move(p);
  st().async.reset();
  st().immediate.reset();
  const bool ok = loadNow(done.name);
  // Finished only after the new roots have been activated, so whoever sees isDone() without
  // failed() finds the new scene in place.
  done.op->finish(ok);
}

void SceneManager::endOfFrame() {
  detail::processDestroyQueue();
  // An immediate request is held back while a background load is pending, and activateDue() clears
  // it when that load comes due.
  if (st().immediate && !st().async) {
    std::string name = *st().immediate;
    // Cleared before the load, so that a loadScene() call made while the new objects awake is kept
    // for a later end of frame.
    st().immediate.reset();
    loadNow(name);
  }
}

void SceneManager::reset() {
  st().async.reset();
  st().immediate.reset();
  st().active->clear();
  st().persistent->clear();
  // Comes after both scenes are cleared, so destroys queued during their teardown are dropped too.
  detail::clearDestroyQueue();
  st().active = std::make_unique<Scene>("", -1);
  // The build list and the source are the start-up's configuration, not state: they stay.
}

}  // namespace engine
