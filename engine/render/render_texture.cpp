#include "engine/render/render_texture.h"

#include "engine/render/render_texture_pool.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format), depthBits_(depthBits) {}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, int depthBits, TextureFormat format) {
  return RenderTexturePool::instance().get(width, height, depthBits, format);
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  RenderTexturePool::instance().release(texture);
}

}  // namespace engine
