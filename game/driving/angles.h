#pragma once
// Angles on the driving screens: a bearing or a turn of the wheel as the shortest way round.
#include <cmath>

// An angle in degrees brought into [-180, 180).
inline float WrapDegrees(float d) {
  d = std::fmod(d + 180.0F, 360.0F);
  if (d < 0.0F) d += 360.0F;
  return d - 180.0F;
}
