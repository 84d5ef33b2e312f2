#pragma once
// The token that a subscription to a reward event returns: the only way to unsubscribe that
// handler later.
#include "sdk/common/event.h"

namespace sdk::rewards {
using sdk::Subscription;
}  // namespace sdk::rewards
