#pragma once
// Blurs every frame of its camera along the camera's own motion since the previous frame. Each
// frame it reprojects this frame's clip space into the previous frame's (previous view-projection
// times the inverse of this one), hands that matrix and the strength to its material, blurs the
// image into a target FastFilter times smaller (pass 0) and combines it with the full frame
// (pass 1). On the first frame the previous matrix is still zero, so the material gets the zero
// matrix, as it always has.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/post_effect.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

class FastMotionBlur : public engine::PostEffect {
  DRIVETIME_COMPONENT_TYPE(FastMotionBlur)

 public:
  void fields(engine::Fields& f) override;
  void start() override;
  void onRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;
  // A still camera (or the first frame, with no previous view) smears nothing.
  [[nodiscard]] bool passesThrough(int width, int height) override;
  void skipFrame() override;

  float Distance = 0.0F;
  int FastFilter = 4;
  engine::Camera* cam = nullptr;
  std::shared_ptr<engine::Material> motionBlurMaterial;
  std::shared_ptr<engine::Texture> mask;

  static inline const int currentPrevString = engine::Shader::propertyToId("_CurrentToPreviousViewProjectionMatrix");
  static inline const int distanceString = engine::Shader::propertyToId("_Distance");
  static inline const int blurTexString = engine::Shader::propertyToId("_BlurTex");
  // The global texture every shader may read as the blur's mask.
  static inline const int maskString = engine::Shader::propertyToId("_MotionBlurMask");
  // The longest smear on screen this frame (a fraction of the screen): a device may draw a plain
  // copy when it is under a pixel.
  static inline const int motionString = engine::Shader::propertyToId("_Motion");
  // The material's keyword for reading the mask at all (not for the default one).
  static constexpr const char* kMaskKeyword = "MOTION_BLUR_MASK";

  glm::mat4 previousViewProjection{0.0F};
  glm::mat4 viewProj{0.0F};
  glm::mat4 currentToPreviousViewProjectionMatrix{0.0F};

 private:
  // This frame's reprojection into the material; the previous view moves on.
  void advance();
};
