#pragma once
// A texture the renderer can sample: a size, a pixel format and, once a device has made it, the
// device's handle. Textures carry no pixels on the CPU side except the small procedural ones that
// scenes name ("white", "black", "vignette"), which a device uploads when it first meets them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, RGBA16F, Depth24 };

class Texture {
 public:
  Texture(int width, int height, TextureFormat format, std::string name = {});
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] TextureFormat format() const { return format_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  // RGBA8 pixels, row by row from the top, for textures made on the CPU; empty otherwise.
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  void setPixels(std::vector<std::uint8_t> rgba) { pixels_ = std::move(rgba); }

  // What the device made for this texture (null: not made yet). Its deleter frees the device's
  // objects, so a texture dropped by the game frees them too.
  [[nodiscard]] void* deviceData() const { return deviceData_.get(); }
  void setDeviceData(std::shared_ptr<void> data) { deviceData_ = std::move(data); }

  // The engine's plain white 4 x 4 texture (shared, never changes).
  [[nodiscard]] static std::shared_ptr<Texture> whiteTexture();
  [[nodiscard]] static std::shared_ptr<Texture> blackTexture();
  // A named procedural texture ("white", "black", "vignette"); nullptr for an unknown name.
  [[nodiscard]] static std::shared_ptr<Texture> named(const std::string& name);

 private:
  int width_;
  int height_;
  TextureFormat format_;
  std::string name_;
  std::vector<std::uint8_t> pixels_;
  std::shared_ptr<void> deviceData_;
};

}  // namespace engine
