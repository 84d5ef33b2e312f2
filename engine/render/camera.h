#pragma once
// A Camera renders the scene from its object's transform: it looks along the object's +Z with +Y
// up. Cameras draw in ascending `depth`; the post-processing components on a camera's object run
// in their order on what it rendered. The projection is a perspective of vertical `fieldOfView`
// degrees with the screen's aspect, in the OpenGL clip convention (x, y, z in -1..1).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Camera : public Component {
  DRIVETIME_COMPONENT_TYPE(Camera)

 public:
  float fieldOfView = 60.0F;
  float nearClip = 0.3F;
  float farClip = 1000.0F;
  // What the frame is cleared to where no sky is drawn (the sky gradient covers it in 3D views).
  Color clearColor{0.53F, 0.75F, 0.95F, 1.0F};
  // Draws the sky gradient behind the scene; a menu camera may turn it off for a plain colour.
  bool drawSky = true;
  float depth = 0.0F;

  void fields(Fields& f) override;

  // The projection for the current screen aspect.
  [[nodiscard]] glm::mat4 projectionMatrix() const;
  [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;
  // World space to the camera's view space (right-handed, looking down -Z, as OpenGL expects).
  [[nodiscard]] glm::mat4 worldToCameraMatrix() const;
  // Screen pixels (origin top-left) of a world point, and whether it lies in front of the camera.
  [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const;

  // The enabled camera of the lowest depth tagged "MainCamera", else of the lowest depth at all.
  [[nodiscard]] static Camera* main();
  // Every active and enabled camera in drawing order (ascending depth, then scene order).
  [[nodiscard]] static std::vector<Camera*> allCameras();
};

}  // namespace engine
