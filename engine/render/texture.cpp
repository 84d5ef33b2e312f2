#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), name_(std::move(name)) {}

namespace {
std::shared_ptr<Texture> solid(const char* name, std::uint8_t value) {
  auto t = std::make_shared<Texture>(4, 4, TextureFormat::RGBA8, name);
  t->setPixels(std::vector<std::uint8_t>(4 * 4 * 4, value));
  return t;
}

// Bright in the middle, dark towards the corners: a mask that keeps the screen's centre sharp.
std::shared_ptr<Texture> vignette() {
  constexpr int kSize = 64;
  auto t = std::make_shared<Texture>(kSize, kSize, TextureFormat::RGBA8, "vignette");
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (static_cast<float>(x) + 0.5F) / kSize * 2.0F - 1.0F;
      const float dy = (static_cast<float>(y) + 0.5F) / kSize * 2.0F - 1.0F;
      const float r = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.25F) / 0.75F, 0.0F, 1.0F);
      const auto v = static_cast<std::uint8_t>(std::lround(r * 255.0F));
      std::fill_n(px.begin() + (y * kSize + x) * 4, 4, v);
    }
  }
  t->setPixels(std::move(px));
  return t;
}
}  // namespace

std::shared_ptr<Texture> Texture::whiteTexture() {
  static const std::shared_ptr<Texture> white = solid("white", 255);
  return white;
}

std::shared_ptr<Texture> Texture::blackTexture() {
  static const std::shared_ptr<Texture> black = solid("black", 0);
  return black;
}

std::shared_ptr<Texture> Texture::named(const std::string& name) {
  if (name == "white") return whiteTexture();
  if (name == "black") return blackTexture();
  if (name == "vignette") {
    static const std::shared_ptr<Texture> v = vignette();
    return v;
  }
  return nullptr;
}

}  // namespace engine
