#pragma once
// The real scenes as a player sees them: a fresh process, the render module and the service
// overlays installed, a window of a chosen size, and the frame's UI draw list to look at.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"
#include "support/game_test.h"

namespace screens_test {

// The phone and desktop shapes every layout must survive, all 1080 high but 4:3.
struct Shape {
  const char* name;
  int width;
  int height;
};
inline const std::vector<Shape> kShapes = {
    {"4:3", 1440, 1080}, {"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080}};

class ScreenTest : public testing_support::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void setWindow(int width, int height);
  [[nodiscard]] static glm::vec2 window();
  // Starts the process (progress with these values) and opens a scene, a few frames in.
  void open(const std::string& scene, int coins = 0, int level = 1);
  static void click(const std::string& button);
  // The UI the frame draws now: HUD layers, canvases, overlays.
  [[nodiscard]] static engine::UiDrawList drawList();
};

}  // namespace screens_test
