#pragma once
// What one frame's 3D pass draws, gathered from the scene's components without touching a device:
// opaque meshes, translucent meshes farthest first, particles, the light and each camera's view.
// The CPU side of rendering ends here; a device turns the list into draw calls.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct MeshDraw {
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  glm::mat4 model{1.0F};
  Color color;
  bool emissive = false;
  float alpha = 1.0F;
  SurfacePattern pattern = SurfacePattern::None;
  glm::vec3 scale{1.0F};  // the world scale, so patterns keep their size in metres
};

struct ParticleDraw {
  glm::vec3 position{0.0F};
  float size = 0.2F;
  Color color;
};

struct LightingState {
  glm::vec3 towardsSun{0.3F, 0.8F, -0.4F};
  Color sunColor;
  Color ambientColor;
  Color fogColor;
  float fogStart = 60.0F;
  float fogEnd = 420.0F;
  Color skyTopColor;
  Color skyHorizonColor;
};

struct CameraView {
  glm::mat4 view{1.0F};
  glm::mat4 projection{1.0F};
  glm::vec3 position{0.0F};
  Color clearColor;
  bool drawSky = true;
  float farClip = 1000.0F;
};

struct SceneDrawList {
  std::vector<MeshDraw> opaque;
  std::vector<MeshDraw> translucent;
  std::vector<ParticleDraw> particles;
  LightingState lighting;
  float time = 0.0F;  // seconds, for moving water and pulsing glows

  void clear() {
    opaque.clear();
    translucent.clear();
    particles.clear();
  }
};

}  // namespace engine
