#pragma once
// Drawing calls that components make during rendering (post-processing blits), and which device
// they go to. A process starts with a headless RecordingDevice that records nothing; the window backend swaps in its
// OpenGL device for the run and back when the window closes.
#include <memory>

#include "engine/render/material.h"
#include "engine/render/render_device.h"
#include "engine/render/render_texture.h"

namespace engine {

class Graphics {
 public:
  // Draws `source` into `destination` (null: the screen) through the material's pass. A pass the
  // material does not have is logged once per shader and skipped.
  static void blit(const Texture& source, RenderTexture* destination, const Material& material, int pass);

  // Copies `source` unchanged into `destination` (the built-in "copy" shader).
  static void copy(const Texture& source, RenderTexture* destination);

  [[nodiscard]] static RenderDevice& device();
  // Installs a device; null puts the quiet headless recorder back.
  static void setDevice(std::shared_ptr<RenderDevice> device);
  [[nodiscard]] static std::shared_ptr<RenderDevice> devicePtr();
};

}  // namespace engine
