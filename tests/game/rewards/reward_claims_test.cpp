/*
 * Claims timed and daily rewards through their services and checks what the handlers make of them:
 * a timed claim adds coins, saves the progress record and refreshes the menu's label, while a
 * daily claim just adds to a tally in the preferences. Both handlers keep a running total under
 * separate keys. The base fixture starts with 120 coins and its scene has the timed service and
 * handler; tests that need the daily pair add it with addDaily() after startScene(). A replaceable
 * file system makes the progress save fail, to show that an unpaid claim is not stored.
 */
#include <cerrno>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/serial/file_system.h"
#include "game/rewards/integration_daily_rewards.h"
#include "game/rewards/integration_timed_rewards.h"
#include "reward_scene_test.h"
#include "sdk/rewards/daily_rewards.h"

namespace {

class RewardClaimsTest : public rewards_test::RewardSceneTest {
 protected:
  // The daily service and its handler on one object of the current scene.
  sdk::rewards::DailyRewards& addDaily() {
    // The rewards are filled in before the handler joins the object, and one frame runs before the
    // service is returned, so a test can claim straight away. The scene must be loaded first,
    // since the object is created in it.
    auto& o = engine::GameObject::create("Daily");
    auto& daily = o.addComponent<sdk::rewards::DailyRewards>();
    daily.rewards = {entry("Coins", 25), entry("Gems", 3)};
    o.addComponent<IntegrationDailyRewards>();
    frames(1);
    return daily;
  }
  static sdk::rewards::RewardEntry entry(std::string unit, int amount) {
    sdk::rewards::RewardEntry e;
    e.unit = std::move(unit);
    e.reward = amount;
    return e;
  }
  [[nodiscard]] std::vector<std::string> infoLines() const { return log.texts(engine::log::Level::Info); }
};

TEST_F(RewardClaimsTest, ATimedClaimPaysCoinsRefreshesTheLabelAndSavesAtOnce) {
  startScene();
  ASSERT_EQ(coinLabel(), "120");
  // Drops the lines logged while the scene started, so that the first two info lines below are the
  // claim's own unit and amount.
  log.clear();
  service().claimReward(0);
  EXPECT_EQ(SaveData::Instance->Coins, 170);
  EXPECT_EQ(coinLabel(), "170");
  // Read back from the file itself with no restart or explicit save in between, so the claim must
  // have saved the 120 + 50 coins on its own.
  EXPECT_EQ(coinsInFile(), 170);
  const auto lines = infoLines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[0], "Coins");
  EXPECT_EQ(lines[1], "50");
}

// The real disk, except that a new temporary file for the progress record cannot be made (EIO, as a
// failing disk answers): the record's saves fail, every other file is written.
class ProgressSavesFail final : public engine::FileSystem {
 public:
  // Installs itself for the whole process, and the destructor takes it out again, so the failure
  // lasts exactly as long as the object's scope. The real file system is held by reference and
  // must outlive this object; copying is deleted because a second destructor would uninstall it
  // early.
  explicit ProgressSavesFail(engine::FileSystem& real) : real_(real) { engine::setFileSystem(this); }
  ~ProgressSavesFail() override { engine::setFileSystem(nullptr); }
  ProgressSavesFail(const ProgressSavesFail&) = delete;
  ProgressSavesFail& operator=(const ProgressSavesFail&) = delete;

  int makeTemp(char* templ) override {
    // Matches on part of the path because the template holds more than the record's file name.
    // Returning -1 with errno set is how a failed mkstemp answers, so callers take their normal
    // error path.
    if (std::string_view(templ).find(zelko_SaveLoad::kFileName) != std::string_view::npos) {
      errno = EIO;
      return -1;
    }
    return real_.makeTemp(templ);
  }
  int open(const char* path, int flags, mode_t mode) override { return real_.open(path, flags, mode); }
  ssize_t read(int fd, void* buffer, size_t size) override { return real_.read(fd, buffer, size); }
  ssize_t write(int fd, const void* bytes, size_t size) override { return real_.write(fd, bytes, size); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int close(int fd) override { return real_.close(fd); }
  int fstat(int fd, struct stat* st) override { return real_.fstat(fd, st); }
  int fchmod(int fd, mode_t mode) override { return real_.fchmod(fd, mode); }
  int lstat(const char* path, struct stat* st) override { return real_.lstat(path, st); }
  int rename(const char* from, const char* to) override { return real_.rename(from, to); }
  int unlink(const char* path) override { return real_.unlink(path); }
  int mkdir(const char* path, mode_t mode) override { return real_.mkdir(path, mode); }
  int list(const char* dir, std::vector<std::string>& names) override { return real_.list(dir, names); }

 private:
  engine::FileSystem& real_;
};

// The prize is paid before the claim time is stored; when paying could not be saved, storing the
// claim would leave the next run with a countdown and no prize.
TEST_F(RewardClaimsTest, AClaimWhosePrizeCannotBeSavedStoresNoClaimTime) {
  startScene();
  {
    // The inner scope ends before the restart, so the failure hits the claim alone. The file keeps
    // 120 coins, and the restart reads them back on a working disk.
    ProgressSavesFail disk(engine::fileSystem());
    service().claimReward(0);
  }
  EXPECT_EQ(coinsInFile(), 120);
  EXPECT_FALSE(log.texts(engine::log::Level::Error).empty());
  restart();
  EXPECT_TRUE(service().canClaim()) << "the prize that never reached the disk is offered again";

  // A claim whose prize is saved starts the countdown for the next run too.
  service().claimReward(0);
  restart();
  EXPECT_EQ(coinsInFile(), 170);
  EXPECT_FALSE(service().canClaim());
}

TEST_F(RewardClaimsTest, EachHandlerKeepsARunningTotalUnderItsOwnKey) {
  startScene();
  service().claimReward(0);
  service().claimReward(4);
  engine::Preferences::close();  // the totals were saved
  // Prizes 0 and 4 are 50 and 1000 coins, which makes a total of 1050 and a balance of 120 + 1050
  // = 1170. The daily key stays at 0.
  EXPECT_EQ(engine::Preferences::getInt(IntegrationTimedRewards::kTotalKey), 1050);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationDailyRewards::kTotalKey), 0);
  EXPECT_EQ(SaveData::Instance->Coins, 1170);
}

TEST_F(RewardClaimsTest, ADailyClaimTalliesTheDaysEntryAndLeavesTheCoins) {
  startScene();
  // Starting from 7 shows that the claim adds to the stored tally instead of replacing it: 7 + 25
  // = 32. The coins stay at 120 although the entry's unit is "Coins".
  engine::Preferences::setInt(IntegrationDailyRewards::kTotalKey, 7);
  auto& daily = addDaily();
  log.clear();
  daily.claimPrize();
  EXPECT_EQ(infoLines(), (std::vector<std::string>{"Coins", "25"}));
  EXPECT_EQ(engine::Preferences::getInt(IntegrationDailyRewards::kTotalKey), 32);
  EXPECT_EQ(SaveData::Instance->Coins, 120);
  EXPECT_EQ(coinLabel(), "120");
}

TEST_F(RewardClaimsTest, AHandlerDisabledAndEnabledAgainHandlesEachClaimOnce) {
  startScene();
  auto& daily = addDaily();
  auto* timedHandler = engine::GameObject::find("Rewards")->getComponent<IntegrationTimedRewards>();
  auto* dailyHandler = engine::GameObject::find("Daily")->getComponent<IntegrationDailyRewards>();
  // Switching off must undo the subscription that switching on makes. A handler left subscribed
  // twice would pay prize 1 twice, giving 320 coins instead of 220, and tally 50 instead of 25.
  for (engine::Component* c : std::vector<engine::Component*>{timedHandler, dailyHandler}) {
    c->setEnabled(false);
    c->setEnabled(true);
  }
  service().claimReward(1);
  daily.claimPrize();
  EXPECT_EQ(SaveData::Instance->Coins, 220);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationDailyRewards::kTotalKey), 25);
  timedHandler->setEnabled(false);
  service().claimReward(1);
  EXPECT_EQ(SaveData::Instance->Coins, 220);  // not subscribed while disabled
}

// Coins and both tallies stop at the 32-bit limit instead of wrapping to a negative value.
TEST_F(RewardClaimsTest, ClaimsNearThe32BitLimitStopAtIt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  startScene();
  // Each value is 10 below the limit and the claims bring 50 and 25, so all three sums would
  // overflow.
  SaveData::Instance->Coins = kMax - 10;
  engine::Preferences::setInt(IntegrationTimedRewards::kTotalKey, kMax - 10);
  engine::Preferences::setInt(IntegrationDailyRewards::kTotalKey, kMax - 10);
  auto& daily = addDaily();
  service().claimReward(0);
  daily.claimPrize();
  EXPECT_EQ(SaveData::Instance->Coins, kMax);
  EXPECT_EQ(coinsInFile(), kMax);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationTimedRewards::kTotalKey), kMax);
  EXPECT_EQ(engine::Preferences::getInt(IntegrationDailyRewards::kTotalKey), kMax);
}

TEST_F(RewardClaimsTest, WithoutAMainMenuTheCoinsAreStillPaid) {
  startScene();
  // The handler was given this menu in the scene, so the claim now runs with its target gone. The
  // payment of 250 must not depend on there being a label to refresh.
  engine::GameObject::destroyImmediate(engine::GameObject::find("MainMenu"));
  service().claimReward(2);
  EXPECT_EQ(SaveData::Instance->Coins, 370);
  EXPECT_EQ(coinsInFile(), 370);
}

TEST_F(RewardClaimsTest, WithoutAServiceNothingIsSubscribed) {
  loadSceneText(R"({"objects": [{"id": "h", "name": "Handlers",
    "components": [{"type": "IntegrationTimedRewards"}, {"type": "IntegrationDailyRewards"}]}]})");
  frames(1);
  EXPECT_EQ(sdk::rewards::TimedRewards::instance(0), nullptr);
  // Deactivating takes the handlers through their unsubscribing side, which has to cope with the
  // absent service just as starting did.
  engine::GameObject::find("Handlers")->setActive(false);  // and leaving is just as quiet
  EXPECT_TRUE(log.texts(engine::log::Level::Error).empty());
}

}  // namespace
