// The landmarks the objectives name: the word table, the footprint distance and the scene check that
// keeps every objective's text and its level together.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/serial/scene_loader.h"
#include "game/gameplay/landmark.h"
#include "game/gameplay/zelko_game_controller.h"
#include "support/game_test.h"

namespace {

struct Named {
  const char* instruction;
  std::vector<std::string> kinds;
};

TEST(LandmarkWordsTest, AnInstructionNamesTheKindsOfItsWholeWords) {
  const std::vector<Named> cases{
      {"Turn right and reach the barn.", {"barn"}},
      {"Finish at the old bridge.", {"bridge"}},
      {"No clock today: drive up to the hill road.", {"hill_road"}},
      {"Cross over to the station road.", {"station"}},
      {"Drive past the pond to the crossroads.", {"water", "crossroads"}},
      {"Over the top.", {"summit"}},
      {"Five stops today. First the school.", {"school"}},  // "stops" is not "top"
      {"The last run: every second counts.", {}},
      {"Cliffs on both sides: stay on the road.", {"cliff"}},
      {"BACK TO THE DEPOT!", {"depot"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instruction);
    EXPECT_EQ(LandmarkKindsNamedBy(c.instruction), c.kinds);
  }
}

class LandmarkSceneTest : public testing_support::GameTest {};

TEST_F(LandmarkSceneTest, DistanceIsToTheNearestPointOfTheScaledFootprint) {
  auto loaded = engine::SceneLoader::loadText(R"({"objects": [
    {"id": "lake", "name": "Lake", "transform": {"position": [100, 0, 0], "rotation": [0, 90, 0], "scale": [20, 1, 60]},
     "components": [{"type": "Landmark", "kind": "water"}]}]})",
                                              "probe");
  ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
  const auto* lake = loaded.roots.front()->getComponent<Landmark>();
  ASSERT_NE(lake, nullptr);
  // Turned a quarter, the 60 m side lies along X: from 70 to 130, and 10 m either side of z = 0.
  EXPECT_NEAR(lake->distanceTo({60.0F, 5.0F, 0.0F}), 10.0F, 1e-3F);
  EXPECT_NEAR(lake->distanceTo({100.0F, 0.0F, 25.0F}), 15.0F, 1e-3F);
  EXPECT_NEAR(lake->distanceTo({120.0F, 0.0F, 3.0F}), 0.0F, 1e-3F);
}

TEST_F(LandmarkSceneTest, EveryObjectiveOfTheGameFindsTheLandmarkItNames) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
  EXPECT_EQ(LandmarkProblems(loaded.roots), std::vector<std::string>{});

  // The objectives name landmarks on most levels, so the check has something to hold.
  const zelko_GameController* c = nullptr;
  for (const auto& root : loaded.roots) {
    if (c == nullptr) c = root->getComponent<zelko_GameController>();
  }
  ASSERT_NE(c, nullptr);
  int named = 0;
  for (const auto& level : c->Levels) {
    for (const auto& o : level.Objectives) named += LandmarkKindsNamedBy(o.Instruction).empty() ? 0 : 1;
  }
  EXPECT_GE(named, 20);
}

TEST_F(LandmarkSceneTest, ALandmarkMovedAwayOrRemovedIsReported) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok());
  Landmark* barn = nullptr;
  Landmark* mill = nullptr;
  for (const auto& root : loaded.roots) {
    for (Landmark* l : root->getComponentsInChildren<Landmark>(true)) {
      if (l->kind == "barn") barn = l;
      if (l->kind == "mill") mill = l;
    }
  }
  ASSERT_NE(barn, nullptr);
  ASSERT_NE(mill, nullptr);
  barn->transform().translate({0.0F, 0.0F, 200.0F});
  mill->kind = "tower";  // a prop that no longer stands for the mill
  const auto problems = LandmarkProblems(loaded.roots);
  ASSERT_EQ(problems.size(), 2U) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("Level 2 objective 2 names a barn but the nearest stands"), std::string::npos)
      << problems[0];
  EXPECT_EQ(problems[1], "Level 3 objective 2 names a mill but the scene has none");
}

// A fail zone must read as one without its colour: each is fenced by a hazard-striped barrier with
// warning signs on it. A zone added to a level without them is caught here.
TEST_F(LandmarkSceneTest, EveryFailZoneOfTheGameHasAWarningSignAtItsEdge) {
  auto loaded = engine::SceneLoader::loadScene("Gameplay");
  ASSERT_TRUE(loaded.ok());
  std::vector<glm::vec3> signs;
  std::vector<const Landmark*> zones;
  for (const auto& root : loaded.roots) {
    root->walk(true, [&signs](const engine::GameObject& o) {
      if (o.name() == "WarningSign") signs.push_back(o.transform().position());
    });
    for (const Landmark* l : root->getComponentsInChildren<Landmark>(true)) {
      if (l->gameObject().getComponentByName("zelko_Fail") != nullptr) zones.push_back(l);
    }
  }
  ASSERT_GE(zones.size(), 15U);
  for (const Landmark* zone : zones) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& p : signs) nearest = std::min(nearest, zone->distanceTo(p));
    EXPECT_LE(nearest, 10.0F) << zone->gameObject().name() << " (" << zone->kind << ") has no warning sign";
  }
}

}  // namespace
