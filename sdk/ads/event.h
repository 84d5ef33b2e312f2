#pragma once
// The ad SDK's events and subscription tokens: the stand-ins' shared multicast event.
#include "sdk/common/event.h"

namespace sdk::ads {
using sdk::Event;
using sdk::Subscription;
}  // namespace sdk::ads
