#include "engine/render/recording_device.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_texture_pool.h"

namespace engine {

void RecordingDevice::beginFrame(int width, int height) {
  width_ = width;
  height_ = height;
  scenes_.clear();
  blits_.clear();
  ui_.clear();
}

void RecordingDevice::drawScene(const CameraView& view, const SceneDrawList& list, RenderTexture* target) {
  SceneCall c;
  c.view = view;
  if (target) {
    c.targetWidth = target->width();
    c.targetHeight = target->height();
  }
  c.opaqueCount = list.opaque.size();
  c.translucentCount = list.translucent.size();
  c.particleCount = list.particles.size();
  scenes_.push_back(c);
  if (view.drawSky)
    clear_ = list.lighting.skyHorizonColor;
  else
    clear_ = view.clearColor;
}

void RecordingDevice::blit(const Texture& source, RenderTexture* target, const Material& material, int pass) {
  if (!records_) return;
  BlitCall b;
  b.source = &source;
  b.sourceWidth = source.width();
  b.sourceHeight = source.height();
  b.sourceFormat = source.format();
  b.target = target;
  if (target) {
    b.targetWidth = target->width();
    b.targetHeight = target->height();
    b.targetDepthBits = target->depthBits();
    b.targetFormat = target->format();
    // A target the pool already took back could be handed to someone else mid-draw.
    b.targetInUse = RenderTexturePool::instance().isInUse(*target);
  }
  b.shader = material.shaderName();
  b.pass = pass;
  b.values = material.values();
  b.keywords = material.keywords();
  blits_.push_back(std::move(b));
}

void RecordingDevice::drawUi(const UiDrawList& list) {
  for (const UiCommand& c : list.commands()) {
    if (c.kind == UiCommand::Kind::Quad)
      ui_.quad(c.quad);
    else if (c.kind == UiCommand::Kind::Text)
      ui_.text(c.text);
  }
}

void RecordingDevice::endFrame() {
  ++frames_;
}

namespace {
std::uint8_t channel(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}
}  // namespace

bool RecordingDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (width_ <= 0 || height_ <= 0) return false;
  width = width_;
  height = height_;
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  auto fill = [&](int x0, int y0, int x1, int y1, const Color& c) {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        std::uint8_t* p =
            &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        const float a = std::clamp(c.a, 0.0F, 1.0F);
        p[0] = channel(c.r * a + p[0] / 255.0F * (1.0F - a));
        p[1] = channel(c.g * a + p[1] / 255.0F * (1.0F - a));
        p[2] = channel(c.b * a + p[2] / 255.0F * (1.0F - a));
        p[3] = 255;
      }
    }
  };
  fill(0, 0, width, height, Color{clear_.r, clear_.g, clear_.b, 1.0F});
  for (const UiCommand& c : ui_.commands()) {
    if (c.kind != UiCommand::Kind::Quad) continue;
    const UiQuad& q = c.quad;
    glm::vec2 max = q.max;
    if (q.fill == UiFill::Horizontal) max.x = q.min.x + (q.max.x - q.min.x) * std::clamp(q.fillAmount, 0.0F, 1.0F);
    fill(static_cast<int>(q.min.x), static_cast<int>(q.min.y), static_cast<int>(max.x), static_cast<int>(max.y),
         q.color);
  }
  return true;
}

}  // namespace engine
