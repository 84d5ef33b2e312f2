#include "engine/render/render_texture_pool.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kMaxIdleFrames = 8;
}

RenderTexturePool& RenderTexturePool::instance() {
  static RenderTexturePool pool;
  return pool;
}

std::shared_ptr<RenderTexture> RenderTexturePool::get(int width, int height, int depthBits, TextureFormat format) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  auto it = std::find_if(free_.begin(), free_.end(), [&](const Free& f) {
    const RenderTexture& t = *f.texture;
    return t.width() == width && t.height() == height && t.depthBits() == depthBits && t.format() == format;
  });
  std::shared_ptr<RenderTexture> tex;
  if (it != free_.end()) {
    tex = it->texture;
    free_.erase(it);
  } else {
    tex = std::make_shared<RenderTexture>(width, height, depthBits, format);
    ++created_;
  }
  inUse_.push_back(tex);
  return tex;
}

void RenderTexturePool::release(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  auto it = std::find(inUse_.begin(), inUse_.end(), texture);
  if (it == inUse_.end()) {
    log::warning("A render target was given back that the pool did not hand out");
    return;
  }
  inUse_.erase(it);
  free_.push_back({texture, 0});
}

void RenderTexturePool::endFrame() {
  for (Free& f : free_) ++f.idleFrames;
  std::erase_if(free_, [](const Free& f) { return f.idleFrames > kMaxIdleFrames; });
}

bool RenderTexturePool::isInUse(const RenderTexture& texture) const {
  return std::any_of(inUse_.begin(), inUse_.end(), [&](const auto& t) { return t.get() == &texture; });
}

void RenderTexturePool::clear() {
  free_.clear();
  inUse_.clear();
}

}  // namespace engine
