#pragma once
// Everything that paints the UI pass registers a layer here: the canvas widgets, the driving HUD,
// the on-screen controls, the ad stand-in's overlays. Layers paint in ascending order (equal
// orders in the order they were added) into one draw list in screen pixels.
#include <functional>

#include "engine/render/ui_draw_list.h"

namespace engine {

class UiLayers {
 public:
  using Painter = std::function<void(UiDrawList&)>;
  // Returns a handle for remove().
  static int add(int order, Painter painter);
  static void remove(int handle);
  static void paint(UiDrawList& list);
  [[nodiscard]] static std::size_t count();
};

}  // namespace engine
