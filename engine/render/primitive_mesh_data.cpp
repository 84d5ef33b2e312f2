#include "engine/render/primitive_mesh_data.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

struct Builder {
  PrimitiveMeshData data;
  std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n) {
    data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<std::uint32_t>(data.vertexCount() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { data.indices.insert(data.indices.end(), {a, b, c}); }
  // A flat quad a-b-c-d counter-clockwise seen from outside.
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i0 = vertex(a, n);
    const auto i1 = vertex(b, n);
    const auto i2 = vertex(c, n);
    const auto i3 = vertex(d, n);
    tri(i0, i1, i2);
    tri(i0, i2, i3);
  }
};

constexpr int kSegments = 24;

PrimitiveMeshData box() {
  Builder b;
  const float h = 0.5F;
  // +X, -X, +Y, -Y, +Z, -Z faces.
  b.quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});
  b.quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});
  b.quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});
  b.quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});
  b.quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});
  b.quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});
  return std::move(b.data);
}

PrimitiveMeshData plane() {
  Builder b;
  const float h = 0.5F;
  b.quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
  return std::move(b.data);
}

glm::vec3 ring(int i, float radius, float y) {
  const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// A disc at height y facing up (+1) or down (-1).
void cap(Builder& b, float y, float facing) {
  const glm::vec3 n(0, facing, 0);
  const auto centre = b.vertex({0, y, 0}, n);
  std::vector<std::uint32_t> rim;
  for (int i = 0; i <= kSegments; ++i) rim.push_back(b.vertex(ring(i, 0.5F, y), n));
  for (int i = 0; i < kSegments; ++i) {
    // Going round in +angle is clockwise seen from above (x towards z), so the upward cap takes
    // the rim backwards.
    if (facing > 0)
      b.tri(centre, rim[static_cast<std::size_t>(i + 1)], rim[static_cast<std::size_t>(i)]);
    else
      b.tri(centre, rim[static_cast<std::size_t>(i)], rim[static_cast<std::size_t>(i + 1)]);
  }
}

PrimitiveMeshData cylinder() {
  Builder b;
  std::vector<std::uint32_t> bottom;
  std::vector<std::uint32_t> top;
  for (int i = 0; i <= kSegments; ++i) {
    const glm::vec3 n = glm::normalize(ring(i, 1.0F, 0.0F));
    bottom.push_back(b.vertex(ring(i, 0.5F, -0.5F), n));
    top.push_back(b.vertex(ring(i, 0.5F, 0.5F), n));
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kSegments); ++i) {
    b.tri(bottom[i], top[i], top[i + 1]);
    b.tri(bottom[i], top[i + 1], bottom[i + 1]);
  }
  cap(b, 0.5F, 1.0F);
  cap(b, -0.5F, -1.0F);
  return std::move(b.data);
}

PrimitiveMeshData cone() {
  Builder b;
  const float slope = 0.5F;  // radius over height
  for (int i = 0; i < kSegments; ++i) {
    const glm::vec3 a = ring(i, 0.5F, -0.5F);
    const glm::vec3 c = ring(i + 1, 0.5F, -0.5F);
    const glm::vec3 apex(0, 0.5F, 0);
    auto normalAt = [&](int k) {
      const glm::vec3 r = glm::normalize(ring(k, 1.0F, 0.0F));
      return glm::normalize(glm::vec3(r.x, slope, r.z));
    };
    const auto ia = b.vertex(a, normalAt(i));
    const auto ic = b.vertex(c, normalAt(i + 1));
    const auto ip = b.vertex(apex, glm::normalize(normalAt(i) + normalAt(i + 1)));
    b.tri(ia, ip, ic);
  }
  cap(b, -0.5F, -1.0F);
  return std::move(b.data);
}

PrimitiveMeshData sphere() {
  Builder b;
  constexpr int kRings = 12;
  std::vector<std::vector<std::uint32_t>> rows;
  for (int r = 0; r <= kRings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / kRings;  // 0 at the top
    std::vector<std::uint32_t> row;
    for (int i = 0; i <= kSegments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
      const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
      row.push_back(b.vertex(n * 0.5F, n));
    }
    rows.push_back(std::move(row));
  }
  for (std::size_t r = 0; r < static_cast<std::size_t>(kRings); ++r) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSegments); ++i) {
      b.tri(rows[r][i], rows[r][i + 1], rows[r + 1][i + 1]);
      b.tri(rows[r][i], rows[r + 1][i + 1], rows[r + 1][i]);
    }
  }
  return std::move(b.data);
}

}  // namespace

PrimitiveMeshData buildPrimitiveMesh(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Box: return box();
    case PrimitiveMesh::Cylinder: return cylinder();
    case PrimitiveMesh::Sphere: return sphere();
    case PrimitiveMesh::Cone: return cone();
    case PrimitiveMesh::Plane: return plane();
  }
  return box();
}

}  // namespace engine
