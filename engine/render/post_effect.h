#pragma once
// A post-processing step on a camera. After the camera has drawn its view into an image, the
// enabled PostEffect components on the camera's object run in their order: each gets the image so
// far (source) and the target to draw its result into (destination; null is the screen for the
// last one) and must draw into it, normally with Graphics::blit.
#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

class PostEffect : public Component {
 public:
  virtual void onRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
};

}  // namespace engine
