#pragma once
// Asks the store's in-app review service for its review dialog, and opens the game's store page
// instead when the service reports an error. The review info is requested as soon as the scene
// starts, so a press of the rate button can launch the dialog at once; each info is used for one
// launch only, so the next press requests a fresh one first.
//
// Rules:
// - No failure is shown: a failed request at scene start is silent, a failed request made for a
//   press or a failed launch opens the store page.
// - The store page's link is the scene's prefix directly followed by the application's identifier.
//   It is opened through the engine's argument-vector opener, and only when it is an https link.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace sdk::review {
class ReviewClient;
class ReviewInfo;
}  // namespace sdk::review

class AppRating : public engine::Component {
  DRIVETIME_COMPONENT_TYPE(AppRating)
 public:
  // The warning when the store link is not an https link (followed by the link).
  static constexpr std::string_view kRefusedLink = "Not opening the store page, the link is not https: ";

  void fields(engine::Fields& f) override;
  void start() override;

  // The rate button: launches the review dialog and returns at once.
  void RateGame();
  // Shows the review dialog, requesting the review info first when there is none.
  engine::Routine LaunchReview();

  // The store page link's start, set in the scene; the application's identifier follows it.
  std::string storeLinkPrefix;

  // True for a link the store page may be opened with: https, with a host, no spaces or control
  // characters.
  [[nodiscard]] static bool IsHttpsLink(std::string_view link);

  // For tests.
  [[nodiscard]] bool hasReviewInfo() const { return _reviewInfo != nullptr; }
  [[nodiscard]] bool hasReviewClient() const { return _reviewClient != nullptr; }
  [[nodiscard]] bool requestRunning() const { return _requestRoutine.running(); }

 private:
  engine::Routine InitReview(bool force);
  void DirectlyOpen();

  std::shared_ptr<sdk::review::ReviewClient> _reviewClient;
  std::shared_ptr<const sdk::review::ReviewInfo> _reviewInfo;
  engine::RoutineHandle _requestRoutine;
};
