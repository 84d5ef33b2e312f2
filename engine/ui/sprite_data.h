#pragma once
// One entry of the sprite table (assets/ui/sprites.json): the game has no bitmaps, so a sprite is a
// named, sized, coloured shape, optionally with a short glyph drawn on it ("$" on a coin).
#include <string>

#include "engine/core/color.h"
#include "engine/serial/fields.h"
#include "engine/ui/sprite_shape.h"

DRIVETIME_ENUM_NAMES(engine::SpriteShape, {engine::SpriteShape::Rect, "Rect"},
                     {engine::SpriteShape::RoundedRect, "RoundedRect"}, {engine::SpriteShape::Circle, "Circle"},
                     {engine::SpriteShape::Hexagon, "Hexagon"}, {engine::SpriteShape::Triangle, "Triangle"},
                     {engine::SpriteShape::Ring, "Ring"})

namespace engine {

struct SpriteData {
  std::string name;
  // Native size in canvas units (reference pixels).
  int width = 64;
  int height = 64;
  Color color = Color::white();
  SpriteShape shape = SpriteShape::Rect;
  std::string glyph;
  Color glyphColor = Color::black();

  void fields(Fields& f) {
    f("name", name);
    f("width", width);
    f("height", height);
    f("color", color);
    f("shape", shape);
    f("glyph", glyph);
    f("glyphColor", glyphColor);
  }
};

}  // namespace engine
