/*
 * Reads the car that the CarCamera follows, turns its speed into a share of its own top speed, and
 * takes the field of view and the tremble from that share, while the blur follows the speed
 * itself. The field of view alone is eased from frame to frame; blur and tremble are worked out
 * afresh. `start` has to catch the camera's configured field of view before `lateUpdate` first
 * overwrites it.
 */
#include "game/driving/chase_camera_feel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/serial/fields.h"
#include "engine/vehicle/car_camera.h"
#include "engine/vehicle/car_controller.h"
#include "game/gameplay/fast_motion_blur.h"
#include "game/gameplay/nitro_vanto.h"

DRIVETIME_REGISTER_COMPONENT(ChaseCameraFeel)

void ChaseCameraFeel::fields(engine::Fields& f) {
  f("speedFov", speedFov);
  f("nitroFov", nitroFov);
  f("fovSmoothing", fovSmoothing);
  f("shakeFrom", shakeFrom);
  f("shakeDegrees", shakeDegrees);
  f("blurAtRest", blurAtRest);
  f("blurAtSpeed", blurAtSpeed);
  f("blurFromKmh", blurFromKmh);
  f("blurFullKmh", blurFullKmh);
  f.state("fov", fov_);
  f.state("shake", shake_);
}

void ChaseCameraFeel::start() {
  if (const auto* cam = gameObject().getComponent<engine::Camera>()) baseFov_ = cam->fieldOfView;
  fov_ = baseFov_;
}

void ChaseCameraFeel::lateUpdate() {
  const float dt = engine::Time::deltaTime();
  const auto* chase = gameObject().getComponent<engine::CarCamera>();
  engine::GameObject* target = chase != nullptr ? chase->currentTarget() : nullptr;
  const auto* car = target != nullptr ? target->getComponent<engine::CarController>() : nullptr;
  const auto* nitro = target != nullptr ? target->getComponent<NitroVanto>() : nullptr;
  const bool boosting = nitro != nullptr && nitro->boosting();
  // The car's own top speed, not the raised one of a boost: full width comes from speed alone.
  if (car != nullptr && !boosting) ownTopSpeed_ = car->topSpeed();
  const float speed = car != nullptr ? std::max(car->currentSpeed(), 0.0F) : 0.0F;
  // The share stays 0 until a car has been seen outside a boost, because `ownTopSpeed_` starts at
  // 0.
  const float share = ownTopSpeed_ > 1.0F ? std::clamp(speed / ownTopSpeed_, 0.0F, 1.2F) : 0.0F;

  const float wantedFov = baseFov_ + speedFov * std::min(share, 1.0F) + (boosting ? nitroFov : 0.0F);
  // Exponential easing keeps the pace independent of the frame rate: with `fovSmoothing` 3 and a
  // step of 0.1 s, 1 - e^-0.3 closes about 26% of the gap.
  if (dt > 0.0F) fov_ += (wantedFov - fov_) * (1.0F - std::exp(-fovSmoothing * dt));
  if (auto* cam = gameObject().getComponent<engine::Camera>()) cam->fieldOfView = fov_;

  // With the defaults, 100 km/h gives (100 - 60) / 80 = 0.5 and so a Distance of 0.4. The max
  // keeps the divisor positive if the two speeds are set equal or swapped.
  const float blurShare = std::clamp((speed - blurFromKmh) / std::max(blurFullKmh - blurFromKmh, 1.0F), 0.0F, 1.0F);
  if (auto* blur = gameObject().getComponent<FastMotionBlur>())
    blur->Distance = blurAtRest + (blurAtSpeed - blurAtRest) * blurShare;

  // A tremble of two slow, unrelated waves: steady for a fixed frame time, no random draws.
  shake_ = shakeFrom < 1.0F ? std::clamp((share - shakeFrom) / (1.0F - shakeFrom), 0.0F, 1.0F) * shakeDegrees : 0.0F;
  clock_ += dt;
  if (shake_ > 0.0F) {
    const auto t = static_cast<float>(clock_);
    const float pitch = shake_ * std::sin(t * 37.0F) * std::sin(t * 5.3F);
    const float yaw = shake_ * 0.6F * std::sin(t * 29.0F + 1.7F);
    // Multiplied on the right, so pitch and yaw turn about the camera's own axes.
    transform().setRotation(transform().rotation() * glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0F))));
  }
}
