#pragma once
// The pool behind RenderTexture::getTemporary. Targets handed back wait for reuse; those not asked
// for again within a few frames are dropped (the device frees them), so a resize does not keep the
// old sizes alive for ever.
#include <memory>
#include <vector>

#include "engine/render/render_texture.h"

namespace engine {

class RenderTexturePool {
 public:
  static RenderTexturePool& instance();

  [[nodiscard]] std::shared_ptr<RenderTexture> get(int width, int height, int depthBits, TextureFormat format);
  void release(const std::shared_ptr<RenderTexture>& texture);
  // Ages the free targets by one frame and drops the stale ones.
  void endFrame();
  void clear();
  [[nodiscard]] bool isInUse(const RenderTexture& texture) const;

  [[nodiscard]] std::size_t freeCount() const { return free_.size(); }
  [[nodiscard]] std::size_t inUseCount() const { return inUse_.size(); }
  // Targets ever created (a steady frame adds none).
  [[nodiscard]] std::size_t createdCount() const { return created_; }

 private:
  struct Free {
    std::shared_ptr<RenderTexture> texture;
    int idleFrames = 0;
  };
  std::vector<Free> free_;
  std::vector<std::shared_ptr<RenderTexture>> inUse_;
  std::size_t created_ = 0;
};

}  // namespace engine
