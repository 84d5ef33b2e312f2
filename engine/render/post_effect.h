#pragma once
// A post-processing step on a camera. After the camera has drawn its view into an image, the
// enabled PostEffect components on the camera's object run in their order: each gets the image so
// far (source) and the target to draw its result into (destination; null is the screen for the
// last one) and must draw into it, normally with Graphics::blit.
#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

// A smear shorter than this many pixels cannot be seen: an effect that moves pixels less is a copy.
inline constexpr float kUnseenSmearPixels = 0.5F;

class PostEffect : public Component {
 public:
  virtual void onRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
  // Whether this frame's result would be the source unchanged on a screen of width x height
  // pixels. The renderer then leaves the effect out (no image of the view to draw into, no pass)
  // and calls skipFrame() instead, so the effect's own state still moves on a frame.
  [[nodiscard]] virtual bool passesThrough(int /*width*/, int /*height*/) { return false; }
  virtual void skipFrame() {}
};

}  // namespace engine
