#pragma once
// How the reward services write a time left for the player: "HH:MM:SS", with the days in front
// from one day on ("2d 03:04:05"). Seconds are rounded up, so a countdown shows its full length
// first and never shows 00:00:00 while time is left.
#include <string>

namespace sdk::rewards {

[[nodiscard]] std::string timeLeftText(double seconds);

}  // namespace sdk::rewards
