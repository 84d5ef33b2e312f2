#pragma once
// The reward services' events: the stand-ins' shared multicast event.
#include "sdk/common/event.h"
#include "sdk/rewards/subscription.h"

namespace sdk::rewards {
using sdk::Event;
}  // namespace sdk::rewards
