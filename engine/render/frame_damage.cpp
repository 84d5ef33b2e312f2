#include "engine/render/frame_damage.h"

#include "engine/render/primitive_mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void PixelRect::unite(const PixelRect& o) {
  if (o.empty()) return;
  if (empty()) {
    *this = o;
    return;
  }
  x0 = std::min(x0, o.x0);
  y0 = std::min(y0, o.y0);
  x1 = std::max(x1, o.x1);
  y1 = std::max(y1, o.y1);
}

PixelRect PixelRect::clampedTo(int width, int height) const {
  PixelRect r{std::clamp(x0, 0, width), std::clamp(y0, 0, height), std::clamp(x1, 0, width), std::clamp(y1, 0, height)};
  if (r.empty()) return {};
  return r;
}

namespace frame_damage {
namespace {

bool sameView(const CameraView& a, const CameraView& b) {
  return a.view == b.view && a.projection == b.projection && a.position == b.position &&
         a.clearColor == b.clearColor && a.drawSky == b.drawSky && a.farClip == b.farClip;
}

bool sameLight(const LightingState& a, const LightingState& b) {
  return a.towardsSun == b.towardsSun && a.sunColor == b.sunColor && a.ambientColor == b.ambientColor &&
         a.fogColor == b.fogColor && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd &&
         a.skyTopColor == b.skyTopColor && a.skyHorizonColor == b.skyHorizonColor;
}

bool sameParticle(const ParticleDraw& x, const ParticleDraw& y) {
  return x.position == y.position && x.size == y.size && x.color == y.color;
}

// A particle's billboard faces the camera and reaches size / 2 along each of its axes: a cube of
// twice its size round the centre holds it seen from anywhere.
MeshDraw particleBox(const ParticleDraw& p) {
  MeshDraw d;
  d.model = glm::scale(glm::translate(glm::mat4(1.0F), p.position), glm::vec3(2.0F * p.size));
  return d;
}

// Water and glows move with the clock: drawn at another time, they are other pixels.
bool moves(const MeshDraw& d) {
  return d.emissive || d.pattern == SurfacePattern::Water;
}

// Everything a mesh's pixels depend on besides the view and the light, as the bits of its numbers
// in one order, so draws can be sorted and matched (bit patterns order totally, NaNs included).
using Key = std::array<std::uint32_t, 27>;
Key keyOf(const MeshDraw& d) {
  Key k{};
  std::size_t i = 0;
  // memcpy rather than std::bit_cast: the web build's C++ library (libc++ 13) has no bit_cast.
  const auto put = [&](float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    k[i++] = bits;
  };
  k[i++] = static_cast<std::uint32_t>(d.mesh);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) put(d.model[c][r]);
  for (float v : {d.color.r, d.color.g, d.color.b, d.color.a}) put(v);
  k[i++] = d.emissive ? 1U : 0U;
  put(d.alpha);
  k[i++] = static_cast<std::uint32_t>(d.pattern);
  for (int a = 0; a < 3; ++a) put(d.scale[a]);
  return k;
}

bool sameDraw(const MeshDraw& a, const MeshDraw& b, bool sameTime) {
  return keyOf(a) == keyOf(b) && (sameTime || !moves(a));
}

// Damages the area of `d` in `damage`; false when the area is unbounded.
bool add(PixelRect& damage, const MeshDraw& d, const glm::mat4& viewProjection, int width, int height) {
  const auto area = meshArea(d, viewProjection, width, height);
  if (!area) return false;
  damage.unite(*area);
  return true;
}

// The opaque meshes are depth-tested, so their order does not change their pixels: each draw of one
// list without an equal draw in the other is damaged, wherever it sits in the list.
bool opaqueDamage(PixelRect& damage, const std::vector<MeshDraw>& before, const std::vector<MeshDraw>& now,
                  bool sameTime, const glm::mat4& viewProjection, int width, int height) {
  bool bounded = true;
  auto sorted = [&](const std::vector<MeshDraw>& list) {
    std::vector<std::pair<Key, const MeshDraw*>> keys;
    keys.reserve(list.size());
    for (const MeshDraw& d : list) {
      // A moving surface at another time equals nothing.
      if (!sameTime && moves(d))
        bounded = bounded && add(damage, d, viewProjection, width, height);
      else
        keys.emplace_back(keyOf(d), &d);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return keys;
  };
  const auto a = sorted(before);
  const auto b = sorted(now);
  std::size_t i = 0;
  std::size_t j = 0;
  while (bounded && (i < a.size() || j < b.size())) {
    if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
      bounded = add(damage, *a[i++].second, viewProjection, width, height);
    } else if (i == a.size() || b[j].first < a[i].first) {
      bounded = add(damage, *b[j++].second, viewProjection, width, height);
    } else {
      ++i;
      ++j;
    }
  }
  return bounded;
}

// The prefix and suffix that two ordered lists share: what lies between differs.
template <typename T, typename Same>
std::pair<std::size_t, std::size_t> sharedEnds(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t head = 0;
  while (head < n && same(a[head], b[head])) ++head;
  std::size_t tail = 0;
  while (tail < n - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) ++tail;
  return {head, tail};
}

// The corners of each primitive mesh, once: a cylinder's outline on screen is much tighter than
// its bounding cube's.
const std::vector<glm::vec3>& cornersOf(PrimitiveMesh mesh) {
  static const auto corners = [] {
    std::array<std::vector<glm::vec3>, 5> all;
    for (std::size_t m = 0; m < all.size(); ++m) {
      const PrimitiveMeshData data = buildPrimitiveMesh(static_cast<PrimitiveMesh>(m));
      for (std::size_t v = 0; v + 2 < data.vertices.size(); v += 6) {
        const glm::vec3 p(data.vertices[v], data.vertices[v + 1], data.vertices[v + 2]);
        if (std::find(all[m].begin(), all[m].end(), p) == all[m].end()) all[m].push_back(p);
      }
    }
    return all;
  }();
  return corners[std::min(static_cast<std::size_t>(mesh), corners.size() - 1)];
}

}  // namespace

std::optional<PixelRect> meshArea(const MeshDraw& draw, const glm::mat4& viewProjection, int width, int height) {
  const glm::mat4 m = viewProjection * draw.model;
  float minX = 1e30F;
  float minY = 1e30F;
  float maxX = -1e30F;
  float maxY = -1e30F;
  for (const glm::vec3& corner : cornersOf(draw.mesh)) {
    const glm::vec4 clip = m * glm::vec4(corner, 1.0F);
    if (!(clip.w > 1e-4F)) return std::nullopt;
    const float x = (clip.x / clip.w * 0.5F + 0.5F) * static_cast<float>(width);
    const float y = (0.5F - clip.y / clip.w * 0.5F) * static_cast<float>(height);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // Far off screen (a huge plane seen edge-on): no finite rectangle is worth the risk.
  constexpr float kFar = 1e6F;
  if (!(minX > -kFar && maxX < kFar && minY > -kFar && maxY < kFar)) return std::nullopt;
  constexpr int kEdge = 2;  // pixels: a rasterised edge may touch the pixel beyond its corner
  const PixelRect r{static_cast<int>(std::floor(minX)) - kEdge, static_cast<int>(std::floor(minY)) - kEdge,
                    static_cast<int>(std::ceil(maxX)) + kEdge, static_cast<int>(std::ceil(maxY)) + kEdge};
  return r.clampedTo(width, height);
}

std::optional<PixelRect> scene(const DrawnScene& before, const DrawnScene& now, int width, int height) {
  if (before.scene != now.scene) return std::nullopt;
  if (!now.scene) return PixelRect{};
  if (!sameView(before.view, now.view) || !sameLight(before.list.lighting, now.list.lighting)) return std::nullopt;
  const bool sameTime = before.list.time == now.list.time;
  const glm::mat4 viewProjection = now.view.projection * now.view.view;
  PixelRect damage;
  if (!opaqueDamage(damage, before.list.opaque, now.list.opaque, sameTime, viewProjection, width, height))
    return std::nullopt;
  // Translucent meshes blend in their order: from the first difference to the last, both lists'
  // draws are damaged.
  const auto& a = before.list.translucent;
  const auto& b = now.list.translucent;
  const auto [head, tail] =
      sharedEnds(a, b, [sameTime](const MeshDraw& x, const MeshDraw& y) { return sameDraw(x, y, sameTime); });
  for (const auto* list : {&a, &b}) {
    for (std::size_t i = head; i + tail < list->size(); ++i) {
      if (!add(damage, (*list)[i], viewProjection, width, height)) return std::nullopt;
    }
  }
  // Particles blend in their order too.
  const auto& pa = before.list.particles;
  const auto& pb = now.list.particles;
  const auto [pHead, pTail] = sharedEnds(pa, pb, sameParticle);
  for (const auto* list : {&pa, &pb}) {
    for (std::size_t i = pHead; i + pTail < list->size(); ++i) {
      if (!add(damage, particleBox((*list)[i]), viewProjection, width, height)) return std::nullopt;
    }
  }
  return damage;
}

std::optional<PixelRect> ui(const std::vector<UiCommand>& before, const std::vector<PixelRect>& beforeAreas,
                            const std::vector<UiCommand>& now, const std::vector<PixelRect>& nowAreas) {
  // Named, not bound: the web build's compiler (clang 14) cannot capture a structured binding.
  const std::pair<std::size_t, std::size_t> ends =
      sharedEnds(before, now, [](const UiCommand& x, const UiCommand& y) { return x == y; });
  const std::size_t head = ends.first;
  const std::size_t tail = ends.second;
  PixelRect damage;
  const auto addRange = [&](const std::vector<UiCommand>& list, const std::vector<PixelRect>& areas) {
    if (areas.size() != list.size()) return false;
    for (std::size_t i = head; i + tail < list.size(); ++i) {
      if (list[i].kind == UiCommand::Kind::ClipPush || list[i].kind == UiCommand::Kind::ClipPop) return false;
      damage.unite(areas[i]);
    }
    return true;
  };
  if (!addRange(before, beforeAreas) || !addRange(now, nowAreas)) return std::nullopt;
  return damage;
}

}  // namespace frame_damage
}  // namespace engine
