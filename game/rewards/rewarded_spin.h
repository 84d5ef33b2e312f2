#pragma once
// The extra spin: the offer shown for it (OfferWall), and the completion entry that resets the
// remembered timed free spin's service, which offers a spin at once. The offer's Watch button asks
// the ad service for a rewarded video whose completion action is RewardedVideoCompleted: the spin
// is granted only for a video watched to its end. With no video loaded nothing is granted and the
// offer's text says so.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object_ref.h"
#include "engine/ui/label.h"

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
  // The offer's sentence; it tells the player when no video can be shown.
  engine::ComponentRef<engine::Label> OfferText;

  static constexpr const char* kNoVideoText = "No video is available yet. Try again in a moment.";

 private:
  // A scene binding names the object of the timed free spin, or nothing for the scene's one.
  void CheckRewardedVideoByName(const std::string& objectName);

  engine::ComponentRef<::TimedReward> TimedReward;
  std::string authoredOfferText_;
};
