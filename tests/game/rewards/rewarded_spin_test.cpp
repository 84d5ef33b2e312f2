/*
 * Checks that a completed rewarded video opens the free spin again while the countdown of an
 * earlier spin still runs. Each test uses up the first spin, adds its own RewardedSpin to the
 * loaded scene and calls the handlers directly, then reads the effect on the button and the offer
 * wall.
 */
#include "game/rewards/rewarded_spin.h"

#include <gtest/gtest.h>

#include "reward_scene_test.h"

namespace {

class RewardedSpinTest : public rewards_test::RewardSceneTest {
 protected:
  RewardedSpin& addExtraSpin() {
    auto& o = engine::GameObject::create("ExtraSpin");
    engine::GameObject::create("OfferWall", &o);
    auto& extra = o.addComponent<RewardedSpin>();
    // Looked up before the first frame, because that frame's start hides the wall and find does
    // not return inactive objects.
    extra.OfferWall = engine::GameObject::find("OfferWall");
    frames(1);
    return extra;
  }
};

TEST_F(RewardedSpinTest, TheOfferIsHiddenAtStartAndACompletedVideoOffersASpinAtOnce) {
  startScene();
  spinOnce();
  auto& extra = addExtraSpin();
  EXPECT_FALSE(extra.OfferWall->activeSelf());
  extra.OfferWall->setActive(true);
  ASSERT_FALSE(buttonShown());
  ASSERT_TRUE(extra.invoke("CheckRewardedVideo"));  // as the scene binds it: the scene's free spin
  extra.ShowRewardedVideo();
  extra.RewardedVideoCompleted();
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(timerText(), "Free Spin!");
  EXPECT_FALSE(extra.OfferWall->activeSelf());
  spinOnce();
  EXPECT_EQ(SaveData::Instance->Coins, 220);
}

TEST_F(RewardedSpinTest, ACompletionWithoutAChosenFreeSpinOnlyLogsAnError) {
  startScene();
  spinOnce();
  auto& extra = addExtraSpin();
  extra.OfferWall->setActive(true);
  log.clear();
  extra.RewardedVideoCompleted();
  EXPECT_EQ(log.texts(engine::log::Level::Error).size(), 1U);
  EXPECT_FALSE(buttonShown());
  EXPECT_TRUE(extra.OfferWall->activeSelf());
}

}  // namespace
