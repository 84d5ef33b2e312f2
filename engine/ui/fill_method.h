#pragma once
// How an image shows less than all of itself when its fill amount is below 1.
namespace engine {

// None ignores the fill amount. Horizontal fills from the left, Vertical from the bottom,
// Radial360 clockwise from the top (fillOrigin and fillClockwise can change the start).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

}  // namespace engine
