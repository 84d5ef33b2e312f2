/*
 * Rejects a buffer too small for the picture, then has stb_image_write, compiled in here as static
 * functions, encode it.
 */
#include "engine/backend/sdl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine::sdl {

bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
  // The casts make the product size_t, so large sizes do not overflow int.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace engine::sdl
