#pragma once
// Writes RGBA8 rows (top row first) as a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::sdl {

bool writePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace engine::sdl
