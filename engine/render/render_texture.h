#pragma once
// An image the renderer draws into: a colour texture with an optional depth buffer. Short-lived
// targets come from a pool (getTemporary / releaseTemporary) so post-processing allocates nothing
// in a steady frame; a target handed back is reused by the next request of the same size and format.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits, TextureFormat format);
  [[nodiscard]] int depthBits() const { return depthBits_; }

  // A pooled target of this size; depthBits 0 for none. The caller gives it back when done.
  [[nodiscard]] static std::shared_ptr<RenderTexture> getTemporary(int width, int height, int depthBits = 0,
                                                                   TextureFormat format = TextureFormat::RGBA8);
  static void releaseTemporary(const std::shared_ptr<RenderTexture>& texture);

 private:
  int depthBits_;
};

}  // namespace engine
