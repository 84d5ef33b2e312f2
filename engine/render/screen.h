#pragma once
// The size of the drawable surface in pixels. The window backend sets it on every resize; a
// headless run keeps the size it was given (1280 x 720 unless told otherwise), so layout and
// render-target sizes are the same with or without a window.
namespace engine {

class Screen {
 public:
  [[nodiscard]] static int width();
  [[nodiscard]] static int height();
  [[nodiscard]] static float aspect();
  static void setSize(int width, int height);
  static void reset();
};

}  // namespace engine
