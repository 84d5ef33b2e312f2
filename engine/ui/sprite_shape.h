#pragma once
// The outline a sprite stand-in is drawn with.
namespace engine {

enum class SpriteShape { Rect, RoundedRect, Circle, Hexagon, Triangle, Ring };

}  // namespace engine
