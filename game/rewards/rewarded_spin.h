#pragma once
// The extra spin: the offer shown for it (OfferWall), and the completion entry that resets the
// remembered timed free spin's service, which offers a spin at once. The scene binds all three
// handlers; this component asks the ad service for nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"

class TimedReward;

class RewardedSpin : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(RewardedSpin)
 public:
  void fields(engine::Fields& f) override;
  void start() override;

  void CheckRewardedVideo(::TimedReward* timedReward);
  void ShowRewardedVideo();
  void RewardedVideoCompleted();

  bool EnabeOfferWall = false;
  engine::ObjectRef OfferWall;
  int SequenceID = 0;

 private:
  // A scene binding names the object of the timed free spin, or nothing for the scene's one.
  void CheckRewardedVideoByName(const std::string& objectName);

  engine::ComponentRef<::TimedReward> TimedReward;
};
