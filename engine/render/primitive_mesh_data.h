#pragma once
// The vertices of the primitive meshes, built once on the CPU: position and outward normal per
// vertex, triangles wound counter-clockwise seen from outside (cross(b - a, c - a) points out).
// Sizes as MeshRenderer states: unit box, unit-diameter cylinder, cone and sphere, unit plane.
#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine {

struct PrimitiveMeshData {
  std::vector<float> vertices;  // x, y, z, nx, ny, nz per vertex
  std::vector<std::uint32_t> indices;
  [[nodiscard]] std::size_t vertexCount() const { return vertices.size() / 6; }
};

[[nodiscard]] PrimitiveMeshData buildPrimitiveMesh(PrimitiveMesh mesh);

}  // namespace engine
