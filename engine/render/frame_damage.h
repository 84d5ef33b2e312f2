#pragma once
// Where on the screen one frame differs from the frame before it. A window whose back buffer keeps
// its pixels from one frame to the next needs only that area drawn again: most frames of a menu
// change a turning car and a pulsing label, not the whole screen. The rule is to be safe: anything
// that is not understood (a moved camera, other light, particles, a clip that came or went, a mesh
// reaching behind the camera) damages the whole screen, so a partial frame is always exactly what a
// whole one would have drawn.
#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/scene_draw_list.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

// Whole pixels, origin at the top left, x0..x1 and y0..y1 with the far edges outside.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
  [[nodiscard]] long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  // The smallest rectangle holding both (an empty one adds nothing).
  void unite(const PixelRect& o);
  [[nodiscard]] PixelRect clampedTo(int width, int height) const;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One frame's view and draw list, kept to compare the next frame with. `scene` is false for a
// frame without a 3D view (only the UI on the cleared screen).
struct DrawnScene {
  bool scene = false;
  CameraView view;
  SceneDrawList list;
};

namespace frame_damage {

// The pixels of a rectangle in the screen's pixels (origin top left), grown by a pixel for the
// soft edge: nullopt when the mesh reaches behind the camera (its outline on screen is unbounded).
[[nodiscard]] std::optional<PixelRect> meshArea(const MeshDraw& draw, const glm::mat4& viewProjection, int width,
                                                int height);

// Where the 3D pass of `now` differs from that of `before` on a width x height screen; nullopt for
// the whole screen.
[[nodiscard]] std::optional<PixelRect> scene(const DrawnScene& before, const DrawnScene& now, int width, int height);

// Where two UI lists differ, from the commands each drew and the area each covered (where the
// device put its corners: only the device's font knows where a text's glyphs are). The common run at the
// start and at the end is left alone, the commands between are damaged in both lists. nullopt (the
// whole screen) when a clip starts or ends in between, since it changes what the rest shows.
[[nodiscard]] std::optional<PixelRect> ui(const std::vector<UiCommand>& before, const std::vector<PixelRect>& beforeAreas,
                                          const std::vector<UiCommand>& now, const std::vector<PixelRect>& nowAreas);

}  // namespace frame_damage

}  // namespace engine
