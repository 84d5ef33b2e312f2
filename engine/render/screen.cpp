#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() {
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
float Screen::aspect() {
  return static_cast<float>(gWidth) / static_cast<float>(std::max(gHeight, 1));
}
void Screen::setSize(int width, int height) {
  // A minimised window reports zero; keep at least one pixel so divisions stay defined.
  gWidth = std::max(width, 1);
  gHeight = std::max(height, 1);
}
void Screen::reset() {
  setSize(1280, 720);
}

}  // namespace engine
