/*
 * Looks surface names up in a constant table by exact, case-sensitive match; callers get
 * references into it, valid for the whole run.
 */
#include "engine/physics/physics_material.h"

#include <array>

namespace engine::physics_material {

namespace {

// Asphalt must stay first: asphalt() returns the front entry, whatever its name.
constexpr std::array<Surface, 4> kSurfaces{{
    {"asphalt", 1.0F, 0.0F},
    {"dirt", 0.9F, 1.0F},
    {"grass", 0.82F, 1.8F},
    {"gravel", 0.92F, 0.7F},
}};

}  // namespace

std::span<const Surface> surfaces() {
  return kSurfaces;
}

const Surface& asphalt() {
  return kSurfaces.front();
}

const Surface* find(std::string_view name) {
  if (name.empty()) return &asphalt();
  for (const Surface& s : kSurfaces) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine::physics_material
