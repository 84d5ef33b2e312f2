#pragma once
// A Label shows a text (UTF-8) in its RectTransform's rectangle. Whether it shows is the component's
// enabled state (setEnabled) and its object's active state: a disabled label keeps its text.
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/serial/fields.h"
#include "engine/ui/text_alignment.h"

namespace engine {

class Label : public Component {
  DRIVETIME_COMPONENT_TYPE(Label)

 public:
  std::string text;
  Color color = Color::black();
  // In canvas units (reference pixels).
  int fontSize = 24;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  // Long texts break into lines at spaces to fit the rectangle's width.
  bool wrap = true;
  // A plate drawn behind the text while there is any (clear: none), so a text over the 3D world
  // reads whatever lies behind it.
  Color backing = Color::clear();

  void fields(Fields& f) override;
};

}  // namespace engine

DRIVETIME_ENUM_NAMES(
    engine::TextAlignment, {engine::TextAlignment::UpperLeft, "UpperLeft"},
    {engine::TextAlignment::UpperCenter, "UpperCenter"}, {engine::TextAlignment::UpperRight, "UpperRight"},
    {engine::TextAlignment::MiddleLeft, "MiddleLeft"}, {engine::TextAlignment::MiddleCenter, "MiddleCenter"},
    {engine::TextAlignment::MiddleRight, "MiddleRight"}, {engine::TextAlignment::LowerLeft, "LowerLeft"},
    {engine::TextAlignment::LowerCenter, "LowerCenter"}, {engine::TextAlignment::LowerRight, "LowerRight"})
