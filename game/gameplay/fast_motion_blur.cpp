#include "game/gameplay/fast_motion_blur.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/render_codecs.h"
#include "engine/render/screen.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(FastMotionBlur)

namespace {
// What the shader's blur pass works out per pixel, at the screen's corners (the reprojection is
// linear across the screen at the shader's fixed depth, so the corners bound it).
float screenMotion(const glm::mat4& currentToPrevious, float distance) {
  constexpr float kDepth = 0.96F;
  constexpr float kMaxStep = 0.06F;
  float longest = 0.0F;
  for (const glm::vec2 uv : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
    const glm::vec4 previous = currentToPrevious * glm::vec4(uv * 2.0F - 1.0F, kDepth, 1.0F);
    if (std::abs(previous.w) < 1e-5F) return 0.0F;  // no previous frame
    const glm::vec2 previousUv = glm::vec2(previous) / previous.w * 0.5F + 0.5F;
    longest = std::max(longest, glm::length(uv - previousUv) * std::clamp(distance, 0.0F, 1.0F));
  }
  return std::min(longest, kMaxStep);
}
}  // namespace

void FastMotionBlur::fields(engine::Fields& f) {
  f("Distance", Distance);
  f("FastFilter", FastFilter);
  bool hasCam = cam != nullptr;
  f.state("cam", hasCam);
  f("motionBlurMaterial", motionBlurMaterial);
  f("mask", mask);
  f.state("previousViewProjection", previousViewProjection);
  f.state("viewProj", viewProj);
  f.state("currentToPreviousViewProjectionMatrix", currentToPreviousViewProjectionMatrix);
}

void FastMotionBlur::start() {
  cam = gameObject().getComponent<engine::Camera>();
  engine::Shader::setGlobalTexture(maskString, mask ? mask : engine::Texture::whiteTexture());
}

bool FastMotionBlur::passesThrough(int width, int height) {
  // Without its camera or material the frame is copied through (and the fault logged) as before.
  if (cam == nullptr || !motionBlurMaterial) return false;
  const glm::mat4 now = cam->projectionMatrix() * cam->worldToCameraMatrix();
  const float smear = screenMotion(previousViewProjection * glm::inverse(now), Distance);
  return smear * static_cast<float>(std::max(width, height)) < engine::kUnseenSmearPixels;
}

void FastMotionBlur::skipFrame() {
  if (cam != nullptr && motionBlurMaterial) advance();
}

void FastMotionBlur::advance() {
  viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
  currentToPreviousViewProjectionMatrix = previousViewProjection * glm::inverse(viewProj);
  motionBlurMaterial->setMatrix(currentPrevString, currentToPreviousViewProjectionMatrix);
  motionBlurMaterial->setFloat(distanceString, 1.0F - Distance);
  motionBlurMaterial->setFloat(motionString, screenMotion(currentToPreviousViewProjectionMatrix, Distance));
  motionBlurMaterial->setKeyword(kMaskKeyword, mask != nullptr);
  previousViewProjection = viewProj;
}

void FastMotionBlur::onRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) {
  if (cam == nullptr || !motionBlurMaterial) {
    // Without its camera or material the effect has nothing to do, but the frame must still
    // reach the screen.
    static bool warned = false;
    if (!warned) {
      warned = true;
      engine::log::warning("FastMotionBlur on '{}' has no {}; the frame is drawn unblurred", gameObject().name(),
                           cam == nullptr ? "camera" : "material");
    }
    engine::Graphics::copy(source, destination);
    return;
  }
  advance();

  // A divisor below 1 is outside the authored range and would divide by zero.
  const int filter = std::max(FastFilter, 1);
  auto blurTex = engine::RenderTexture::getTemporary(engine::Screen::width() / filter,
                                                     engine::Screen::height() / filter, 0, source.format());
  engine::Graphics::blit(source, blurTex.get(), *motionBlurMaterial, 0);
  motionBlurMaterial->setTexture(blurTexString, blurTex);
  engine::Graphics::blit(source, destination, *motionBlurMaterial, 1);
  engine::RenderTexture::releaseTemporary(blurTex);
}
