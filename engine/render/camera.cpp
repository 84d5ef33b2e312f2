#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/transform.h"
#include "engine/render/screen.h"
#include "engine/serial/fields.h"

namespace engine {

DRIVETIME_REGISTER_COMPONENT(Camera)

void Camera::fields(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("nearClip", nearClip);
  f("farClip", farClip);
  f("clearColor", clearColor);
  f("drawSky", drawSky);
  f("depth", depth);
}

glm::mat4 Camera::projectionMatrix() const {
  return projectionMatrix(Screen::aspect());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0F, 179.0F);
  const float nearZ = std::max(nearClip, 1e-4F);
  const float farZ = std::max(farClip, nearZ + 1e-3F);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4F), nearZ, farZ);
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The world has +Z forward; OpenGL's view space looks down -Z. Scale is ignored: a camera
  // under a scaled parent still sees undistorted.
  const Transform& t = transform();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0F), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0F), glm::vec3(1.0F, 1.0F, -1.0F)) * glm::inverse(cameraToWorld);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = projectionMatrix() * worldToCameraMatrix() * glm::vec4(world, 1.0F);
  if (std::abs(clip.w) < 1e-6F) return {0.0F, 0.0F, -1.0F};
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  const float x = (ndc.x * 0.5F + 0.5F) * static_cast<float>(Screen::width());
  const float y = (0.5F - ndc.y * 0.5F) * static_cast<float>(Screen::height());
  return {x, y, clip.w};  // z > 0: in front of the camera, in metres along its view
}

std::vector<Camera*> Camera::allCameras() {
  // The engine's list of live cameras is in scene order; a few cameras sort in no time.
  std::vector<Camera*> cams = LiveComponents::ofType<Camera>();
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::main() {
  const auto cams = allCameras();
  for (Camera* c : cams) {
    if (c->gameObject().compareTag("MainCamera")) return c;
  }
  return cams.empty() ? nullptr : cams.front();
}

}  // namespace engine
