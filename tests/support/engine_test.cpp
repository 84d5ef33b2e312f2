/*
 * Gives each test its own engine state: SetUp resets the process, points the data path at a new
 * temporary directory and installs a scene source that looks in a shared map of JSON texts before
 * turning to SceneLoader::loadScene. setSceneText fills that map and loadSceneText then loads
 * through it, so both belong after SetUp, which clears the map and the build list.
 */
#include "support/engine_test.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <random>

#include "engine/app/application.h"
#include "engine/app/process_state.h"
#include "engine/core/detail/scene_access.h"
#include "engine/serial/scene_loader.h"

namespace testing_support {
namespace {
// One map for the whole process, so it outlives each fixture and the scene source can reach it
// without capturing one. SetUp and TearDown clear it to keep texts from leaking between tests.
std::map<std::string, std::string>& sceneTexts() {
  static std::map<std::string, std::string> m;
  return m;
}
}  // namespace

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "drivetime-test-XXXXXX").string();
  // mkdtemp fills in the X's in place and returns null on failure; path_ then stays empty and the
  // destructor removes nothing.
  if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool loadSceneNow(const std::string& name) {
  return engine::detail::SceneAccess::loadNow(name);
}

void EngineTest::SetUp() {
  engine::resetProcessState();
  engine::Application::setUrlOpener([](const std::vector<std::string>&) { return true; });
  std::string tmpl = (std::filesystem::temp_directory_path() / "drivetime-data-XXXXXX").string();
  if (char* p = mkdtemp(tmpl.data())) dataDir_ = p;
  engine::Application::setPersistentDataPath(dataDir_);
  sceneTexts().clear();
  engine::SceneManager::setBuildList({});
  engine::SceneManager::setSource([](const std::string& name, std::vector<std::shared_ptr<engine::GameObject>>& roots) {
    auto it = sceneTexts().find(name);
    engine::SceneLoader::Result r = it != sceneTexts().end() ? engine::SceneLoader::loadText(it->second, name + ".json")
                                                             : engine::SceneLoader::loadScene(name);
    for (const auto& e : r.errors) engine::log::error("{}", e);
    if (!r.ok()) return false;
    roots = std::move(r.roots);
    return true;
  });
}

void EngineTest::TearDown() {
  engine::resetProcessState();
  sceneTexts().clear();
  std::error_code ec;
  if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
}

engine::Scene& EngineTest::loadSceneText(std::string_view json, const std::string& name) {
  setSceneText(name, std::string(json));
  const bool ok = loadSceneNow(name);
  EXPECT_TRUE(ok) << "scene " << name << " failed to load: " << ::testing::PrintToString(log.lines());
  return engine::SceneManager::activeScene();
}

void EngineTest::setSceneText(const std::string& name, std::string json) {
  sceneTexts()[name] = std::move(json);
  // A name already listed keeps its build index, and just its text is replaced.
  if (engine::SceneManager::buildIndexOf(name) < 0) {
    auto list = engine::SceneManager::buildList();
    list.push_back(name);
    engine::SceneManager::setBuildList(std::move(list));
  }
}

void EngineTest::seconds(float s, float dt) {
  // The small slack keeps a sum of steps that rounds to just under the target from costing one
  // more frame.
  const double until = engine::Time::unscaledTime() + s - 1e-6;
  while (engine::Time::unscaledTime() < until) engine::Engine::frame(dt);
}

}  // namespace testing_support
