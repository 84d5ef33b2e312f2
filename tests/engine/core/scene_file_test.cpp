#include <gtest/gtest.h>

#include "engine/serial/scene_loader.h"
#include "recorder.h"
#include "support/engine_test.h"

using engine::SceneLoader;
using testing_support::Recorder;

namespace {

struct BadCase {
  const char* what;
  const char* json;
  const char* error;  // expected "file: path: reason" text
};

class SceneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneFileErrors, AreReportedWithFileAndPathAndLoadNothing) {
  const BadCase& c = GetParam();
  SceneLoader::Result r = SceneLoader::loadText(c.json, "t.json");
  ASSERT_FALSE(r.ok()) << c.what;
  EXPECT_TRUE(r.roots.empty());
  EXPECT_EQ(r.errors.front(), c.error) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadCase{"unknown type", R"({"objects":[{"components":[{"type":"Nope"}]}]})",
                "t.json: objects[0].components[0].type: unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects":[{"components":[{"type":"Recorder","spede":1}]}]})",
                "t.json: objects[0].components[0].spede: unknown field \"spede\""},
        BadCase{"wrong type", R"({"objects":[{"components":[{"type":"Recorder","count":"3"}]}]})",
                "t.json: objects[0].components[0].count: expected an integer, got a string"},
        BadCase{"fraction for an integer", R"({"objects":[{"components":[{"type":"Recorder","count":1.5}]}]})",
                "t.json: objects[0].components[0].count: expected an integer, got a number"},
        BadCase{"integer beyond 64 bits",
                R"({"objects":[{"components":[{"type":"Recorder","count":25555555555555555555}]}]})",
                "t.json: objects[0].components[0].count: expected an integer, got a number"},
        BadCase{"integer out of the field's range", R"({"objects":[{"components":[{"type":"Recorder","count":3e9}]}]})",
                "t.json: objects[0].components[0].count: expected an integer in range, got a number"},
        BadCase{"dangling reference", R"({"objects":[{"components":[{"type":"Recorder","target":"#ghost"}]}]})",
                "t.json: objects[0].components[0].target: no object with id \"ghost\""},
        BadCase{"reference without the component",
                R"({"objects":[{"id":"e"},{"components":[{"type":"Recorder","peer":"#e"}]}]})",
                "t.json: objects[1].components[0].peer: object \"e\" has no Recorder"},
        BadCase{"id used twice", R"({"objects":[{"id":"a"},{"id":"a"}]})",
                "t.json: objects[1].id: id \"a\" is used twice"},
        BadCase{"unknown object key", R"({"objects":[{"nmae":"x"}]})", "t.json: objects[0].nmae: unknown key \"nmae\""},
        BadCase{"vector of the wrong length", R"({"objects":[{"transform":{"position":[1,2]}}]})",
                "t.json: objects[0].transform.position: expected an array of 3 numbers, got an array"},
        BadCase{"element of a list", R"({"objects":[{"components":[{"type":"Recorder","names":["a",2]}]}]})",
                "t.json: objects[0].components[0].names[1]: expected a string, got an integer"},
        BadCase{"too deep",
                "{\"objects\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]"
                "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
                "t.json: (top): nested deeper than 64 levels (line 1, column 75)"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST(SceneFileText, NumberBeyondADoubleIsAnErrorNotACrash) {
  SceneLoader::Result r = SceneLoader::loadText(R"({"objects":[{"transform":{"position":[1e999,0,0]}}]})", "t.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.errors.front().rfind("t.json: (top): not valid JSON", 0), 0U);
}

TEST(SceneFileText, NotJsonNamesTheFile) {
  SceneLoader::Result r = SceneLoader::loadText(R"({"objects":[)", "t.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.errors.front().rfind("t.json: (top): not valid JSON", 0), 0U);
}

class SceneFile : public testing_support::EngineTest {};

TEST_F(SceneFile, TransformsAndFieldsLoadAndDumpBack) {
  loadSceneText(R"({"objects":[{"id":"o","name":"Obj","tag":"Player",
    "transform":{"position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]},
    "components":[{"type":"Recorder","label":"L","count":7,"speed":2.5,"names":["x","y"]}],
    "children":[{"id":"c","name":"Child","transform":{"position":[0,0,1]}}]}]})");
  engine::GameObject* o = engine::GameObject::find("Obj");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Player");
  const glm::vec3 child = engine::GameObject::find("Child")->transform().position();
  EXPECT_NEAR(child.x, 1.0F + 2.0F, 1e-4);  // +Z turned by 90 degrees of yaw points along +X, scaled by 2
  EXPECT_NEAR(child.z, 3.0F, 1e-4);
  engine::Json dump = SceneLoader::dumpObject(*o);
  EXPECT_EQ(dump["components"][0]["count"], 7);
  EXPECT_EQ(dump["components"][0]["ticks"], 0);
  EXPECT_NEAR(dump["transform"]["rotation"][1].get<float>(), 90.0F, 1e-3);
}

TEST_F(SceneFile, BrokenSceneLeavesTheRunningOneInPlace) {
  loadSceneText(R"({"objects":[{"id":"keep"}]})", "MainMenu");
  setSceneText("LevelSelection", R"({"objects":[{"components":[{"type":"Nope"}]}]})");
  EXPECT_FALSE(testing_support::loadSceneNow("LevelSelection"));
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
  EXPECT_NE(engine::GameObject::find("keep"), nullptr);
}

TEST_F(SceneFile, BackgroundLoadActivatesOnTheSecondFrameAndIgnoresLaterRequests) {
  loadSceneText(R"({"objects":[{"id":"menu"}]})", "MainMenu");
  setSceneText("LevelSelection", R"({"objects":[{"id":"levels"}]})");
  setSceneText("Gameplay", R"({"objects":[{"id":"game"}]})");
  auto op = engine::SceneManager::loadSceneAsync("LevelSelection");
  auto ignored = engine::SceneManager::loadSceneAsync("Gameplay");
  EXPECT_EQ(op, ignored);
  EXPECT_FALSE(op->isDone());
  frames(1);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "MainMenu");
  EXPECT_FLOAT_EQ(op->progress(), 0.9F);
  frames(1);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "LevelSelection");
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine::SceneManager::activeScene().buildIndex(), engine::SceneManager::buildIndexOf("LevelSelection"));
}

// An override of null leaves a prefab's component out of that instance (a car shown on a stand
// builds no body or controller); null for a component the object lacks is an error, as any
// override of one is.
TEST_F(SceneFile, APrefabInstanceLeavesOutTheComponentsItsOverridesSetToNull) {
  loadSceneText(R"({"objects":[{"prefab":"cars/sports.json","id":"shown","name":"Shown",
    "overrides":{"car":{"components":{"Rigidbody":null,"CarController":null}}}}]})");
  const engine::GameObject* car = engine::GameObject::find("Shown");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->getComponentByName("Rigidbody"), nullptr);
  EXPECT_EQ(car->getComponentByName("CarController"), nullptr);
  EXPECT_NE(car->getComponentByName("BoxCollider"), nullptr) << "what is not named stays";

  const SceneLoader::Result r = SceneLoader::loadText(
      R"({"objects":[{"prefab":"cars/sports.json","overrides":{"car":{"components":{"Nope":null}}}}]})", "t.json");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.errors.front(), "t.json: objects[0].overrides.car.components.Nope: the object has no component \"Nope\"");
}

// The core does not read scene files itself: without a source installed at start-up a load is a
// logged error.
TEST_F(SceneFile, WithoutASourceALoadIsAnError) {
  loadSceneText(R"({"objects":[{"id":"menu"}]})", "MainMenu");
  engine::SceneManager::setSource(nullptr);
  EXPECT_FALSE(testing_support::loadSceneNow("MainMenu"));
  EXPECT_TRUE(log.contains("[error] Scene 'MainMenu' could not be loaded: no scene source is installed"));
  EXPECT_NE(engine::GameObject::find("menu"), nullptr) << "the running scene stays";
}

TEST_F(SceneFile, UnknownSceneNameIsAnErrorNotACrash) {
  auto op = engine::SceneManager::loadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  engine::SceneManager::loadScene("Nowhere");
  frames(1);
  EXPECT_EQ(log.texts(engine::log::Level::Error).size(), 2U);
}

}  // namespace
