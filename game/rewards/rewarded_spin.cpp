/*
 * Links a rewarded video to a timed free spin. CheckRewardedVideo remembers which spin the video
 * is for, ShowRewardedVideo requests the video, and its completion resets that spin and closes the
 * offer. The spin must therefore be chosen before the video completes.
 */
#include "game/rewards/rewarded_spin.h"

#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/serial/fields.h"
#include "game/rewards/timed_reward.h"
#include "game/services/vexa_ads.h"

void RewardedSpin::fields(engine::Fields& f) {
  f("EnabeOfferWall", EnabeOfferWall);
  f("OfferWall", OfferWall);
  f("SequenceID", SequenceID);
  f("OfferText", OfferText);
  f.state("TimedReward", TimedReward);
  f.method("CheckRewardedVideo",
           [this](const engine::MethodArg& arg) { CheckRewardedVideoByName(engine::argString(arg)); });
  f.method("ShowRewardedVideo", [this] { ShowRewardedVideo(); });
  f.method("RewardedVideoCompleted", [this] { RewardedVideoCompleted(); });
}

void RewardedSpin::start() {
  if (OfferWall) OfferWall->setActive(false);
  // Kept because ShowRewardedVideo may replace the label's text with kNoVideoText and needs the
  // scene's wording to put back later.
  if (OfferText) authoredOfferText_ = OfferText->text;
}

void RewardedSpin::CheckRewardedVideo(::TimedReward* timedReward) {
  TimedReward = timedReward;
}

void RewardedSpin::CheckRewardedVideoByName(const std::string& objectName) {
  ::TimedReward* found = nullptr;
  if (objectName.empty()) {
    found = engine::GameObject::findObjectOfType<::TimedReward>(true);
  } else if (engine::GameObject* o = engine::GameObject::find(objectName)) {
    found = o->getComponent<::TimedReward>();
  }
  if (found == nullptr) engine::log::warning("RewardedSpin found no timed free spin \"{}\"", objectName);
  // A failed lookup is passed on as null and clears the earlier choice, so a completed video then
  // logs an error instead of resetting the wrong spin.
  CheckRewardedVideo(found);
}

void RewardedSpin::ShowRewardedVideo() {
  VexaAds* ads = VexaAds::instance;
  // Read before the request, so the label and the log describe the state at the press; having no
  // ad service counts as not ready.
  const bool ready = ads != nullptr && ads->IsRewardedReady();
  if (ads != nullptr) {
    // The service keeps the action after the menu has gone; it must not reach a dead component.
    std::weak_ptr<engine::Component> self = weak_from_this();
    ads->ShowRewarded([self] {
      if (auto c = self.lock()) static_cast<RewardedSpin&>(*c).RewardedVideoCompleted();
    });
  }
  if (OfferText) OfferText->text = ready ? authoredOfferText_ : kNoVideoText;
  if (!ready) engine::log::info("RewardedSpin: no rewarded video loaded; no extra spin");
}

void RewardedSpin::RewardedVideoCompleted() {
  if (!TimedReward) {
    engine::log::error("RewardedSpin: the rewarded video completed, but no timed free spin was chosen for it");
    // Leaves the offer open, as nothing was granted.
    return;
  }
  TimedReward->ResetTime();
  if (OfferWall) OfferWall->setActive(false);
}

DRIVETIME_REGISTER_COMPONENT(RewardedSpin)
