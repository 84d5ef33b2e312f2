// The menus' moves forward ask the ad service for an interstitial and start their load in the
// same call, whether or not an ad can be shown.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/invoke_button.h"
#include "game/progress/game_manager.h"
#include "game/services/ad_service_fixture.h"
#include "menu_test.h"

namespace {

using engine::ButtonPress;
using sdk::ads::AdType;
using sdk::ads::LoadOutcome;

// Stacks the ad service fixture on top of the menu fixture, so one test can control both what the
// ad service has loaded and which menu scene is open.
class MenuAds : public services_test::AdServiceTestOf<menus_test::MenuTest> {
 protected:
  void SetUp() override {
    // The base set-up comes first because the service and the record are built on it. Level 10
    // leaves level 3 open for the click test below, even with locking on.
    AdServiceTestOf::SetUp();
    startService();
    StartProcess(10000, 10);
    for (const char* name : {"LevelSelection", "PlayerSelection", "Gameplay"}) {
      // The pieces join to a scene with one object; for "Gameplay" the text is
      // {"objects":[{"name":"GameplayRoot"}]}. Every destination needs such a stub for its load to
      // find a scene.
      setSceneText(name, std::string(R"({"objects":[{"name":")") + name + R"(Root"}]})");
    }
  }
  void Open(const char* scene, const std::string& json) {
    loadSceneText(json, scene);
    frames(1);
  }
  // An empty string means that no load is pending, so a test that expects a scene name fails with
  // a readable comparison instead of dereferencing null.
  static std::string PendingScene() {
    auto load = engine::SceneManager::pendingLoad();
    return load ? load->sceneName() : "";
  }
};

// No panel, bar or label is assigned, so these tests also show that a play press works with those
// fields empty.
const char* kMenu = R"({"objects":[
  {"id":"menu","components":[{"type":"zelko_MainMenu"}]},
  {"name":"PlayButton","components":[{"type":"Button","onClick":[{"target":"#menu","component":"zelko_MainMenu","method":"PlayBtn"}]}]}]})";

TEST_F(MenuAds, PlayShowsALoadedInterstitialAndLoadsTheLevelSelection) {
  loadBoth();
  Open("MainMenu", kMenu);
  ASSERT_EQ(engine::invokeButton("PlayButton"), ButtonPress::Clicked);
  EXPECT_TRUE(ads().isShowing());
  EXPECT_EQ(PendingScene(), "LevelSelection");
}

TEST_F(MenuAds, PlayWithoutAnAdStillLoadsTheLevelSelection) {
  // The outcome is scripted before time moves on, so that the interstitial request made in those
  // seconds gets no fill and nothing is ready when the button is pressed.
  script(AdType::Interstitial, LoadOutcome::noFill());
  seconds(services_test::kBothLoaded);
  Open("MainMenu", kMenu);
  ASSERT_EQ(engine::invokeButton("PlayButton"), ButtonPress::Clicked);
  EXPECT_FALSE(ads().isShowing());
  EXPECT_EQ(PendingScene(), "LevelSelection");
  frames(2);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "LevelSelection");
}

TEST_F(MenuAds, ALevelClickChoosesAsksForAnAdLoadsAndClicksInOneCall) {
  loadBoth();
  // The clip is registered before the scene that names it is loaded, since a source without a clip
  // does not play and the count below would stay 0.
  AddClickClip();
  Open("LevelSelection", R"({"objects":[
    {"id":"ctl","components":[{"type":"zelko_LevelSelection","Locked":true,"PlayableLevels":6,
      "LevelsPanel":"#panel","ButtonClick":"#click"}]},
    {"id":"click","name":"Click","components":[{"type":"AudioSource","clip":"test-click","playOnAwake":false}]},
    {"id":"panel","children":[{"name":"3","components":[{"type":"Button"}]},{"name":"1","components":[{"type":"Button"}]},
      {"name":"2","components":[{"type":"Button"}]}]}]})");
  // The level buttons are listed as 3, 1, 2, so the level has to follow the button's name: going
  // by its place in the scene would choose 1, not 3.
  ASSERT_EQ(engine::invokeButton("3"), ButtonPress::Clicked);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  EXPECT_TRUE(ads().isShowing());
  EXPECT_EQ(PendingScene(), "PlayerSelection");
  // With playOnAwake off, the single play can only come from the click.
  EXPECT_EQ(engine::GameObject::find("Click")->getComponent<engine::AudioSource>()->playCount(), 1);
}

TEST_F(MenuAds, PlayingACarAsksForAnAdAndLoadsTheGameplay) {
  loadBoth();
  Open("PlayerSelection", R"({"objects":[
    {"id":"car0"},{"id":"car1"},
    {"id":"play","name":"Play","components":[{"type":"Button","onClick":[
      {"target":"#ctl","component":"zelko_PlayerSelection","method":"PlayLevel"}]}]},
    {"id":"ctl","components":[{"type":"zelko_PlayerSelection","Selection_UI":{"PlayBtn":"#play"},
      "Players":[{"Name":"A","PlayerObject":"#car0"},{"Name":"B","PlayerObject":"#car1","Locked":true,"CoinsRequired":5}]}]}]})");
  // The play button is showing because car 0 is authored unlocked and this first visit seeds its
  // flag from that.
  ASSERT_EQ(engine::invokeButton("Play"), ButtonPress::Clicked);
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
  EXPECT_TRUE(ads().isShowing());
  EXPECT_EQ(PendingScene(), "Gameplay");
}

}  // namespace
