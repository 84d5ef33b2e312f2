/*
 * Draws a fixed 320 by 180 vertical gradient in memory and writes it as a PNG, whatever the run
 * rendered.
 */
#include "engine/backend/headless/headless_backend.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

bool HeadlessBackend::screenshot(const std::filesystem::path& file) {
  constexpr int kW = 320;
  constexpr int kH = 180;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kW * kH * 3));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      unsigned char* p = &pixels[static_cast<std::size_t>((y * kW + x) * 3)];
      // The sky gradient the renderer clears to.
      p[0] = static_cast<unsigned char>(120 + y / 3);
      // With y at most 179, red ends at 179 and green at 214, so neither overflows its byte.
      p[1] = static_cast<unsigned char>(170 + y / 4);
      p[2] = 235;
    }
  }
  return stbi_write_png(file.string().c_str(), kW, kH, 3, pixels.data(), kW * 3) != 0;
}

}  // namespace engine
