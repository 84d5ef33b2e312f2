#pragma once
// The one place where drawing meets a graphics API. The render module hands a device each frame's
// draw lists and the post-processing blits; the window backend's device issues OpenGL calls, and
// the headless stand-in (RecordingDevice) records what it was given so tests can look at it.
// A null target means the screen (the window's back buffer).
#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual void beginFrame(int width, int height) = 0;
  virtual void drawScene(const CameraView& view, const SceneDrawList& list, RenderTexture* target) = 0;
  // Draws `source` into `target` through one pass of the material (post-processing).
  virtual void blit(const Texture& source, RenderTexture* target, const Material& material, int pass) = 0;
  virtual void drawUi(const UiDrawList& list) = 0;
  virtual void endFrame() = 0;
  // Does one piece of the work a device does before its first real frames (compiling the programs
  // of the menus and the levels, each on a draw of its own, so a level's first frame does not
  // stall); true once nothing is left. The renderer calls it once a frame, after the UI.
  virtual bool warmUpStep() { return true; }
  // True for a device that draws for real, whose frame times say how hard drawing is (the window's
  // GL device): only then does adaptive quality act.
  [[nodiscard]] virtual bool measuresFrames() const { return false; }
  // False for a device that draws nothing (headless runs): the renderer then builds no draw lists
  // and paints no UI, and only the post-processing components run, for their state.
  [[nodiscard]] virtual bool wantsDrawLists() const { return true; }
  // The last finished frame as RGBA8 rows from the top; false when the device has none.
  virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // The text's width in pixels at that size (UI layout of labels); a device without fonts guesses.
  [[nodiscard]] virtual float textWidth(const std::string& text, float pixelSize) const {
    return static_cast<float>(text.size()) * pixelSize * 0.55F;
  }
};

}  // namespace engine
