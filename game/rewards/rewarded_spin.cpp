#include "game/rewards/rewarded_spin.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "game/rewards/timed_reward.h"

void RewardedSpin::fields(engine::Fields& f) {
  f("EnabeOfferWall", EnabeOfferWall);
  f("OfferWall", OfferWall);
  f("SequenceID", SequenceID);
  f.state("TimedReward", TimedReward);
  f.method("CheckRewardedVideo", [this](const engine::MethodArg& arg) { CheckRewardedVideoByName(engine::argString(arg)); });
  f.method("ShowRewardedVideo", [this] { ShowRewardedVideo(); });
  f.method("RewardedVideoCompleted", [this] { RewardedVideoCompleted(); });
}

void RewardedSpin::start() {
  if (OfferWall) OfferWall->setActive(false);
}

void RewardedSpin::CheckRewardedVideo(::TimedReward* timedReward) { TimedReward = timedReward; }

void RewardedSpin::CheckRewardedVideoByName(const std::string& objectName) {
  ::TimedReward* found = nullptr;
  if (objectName.empty()) {
    found = engine::GameObject::findObjectOfType<::TimedReward>(true);
  } else if (engine::GameObject* o = engine::GameObject::find(objectName)) {
    found = o->getComponent<::TimedReward>();
  }
  if (found == nullptr) engine::log::warning("RewardedSpin found no timed free spin \"{}\"", objectName);
  CheckRewardedVideo(found);
}

void RewardedSpin::ShowRewardedVideo() {}

void RewardedSpin::RewardedVideoCompleted() {
  if (!TimedReward) {
    engine::log::error("RewardedSpin: the rewarded video completed, but no timed free spin was chosen for it");
    return;
  }
  TimedReward->ResetTime();
  if (OfferWall) OfferWall->setActive(false);
}

DRIVETIME_REGISTER_COMPONENT(RewardedSpin)
