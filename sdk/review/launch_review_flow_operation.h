#pragma once
// The launch of the review flow. Done when the store's flow has ended; the service never says
// whether the player rated, only whether the flow could run.
#include "sdk/review/review_operation.h"

namespace sdk::review {

class LaunchReviewFlowOperation final : public ReviewOperation {};

}  // namespace sdk::review
