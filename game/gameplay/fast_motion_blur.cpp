#include "game/gameplay/fast_motion_blur.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/render_codecs.h"
#include "engine/render/screen.h"
#include "engine/serial/fields.h"

DRIVETIME_REGISTER_COMPONENT(FastMotionBlur)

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
  viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
  currentToPreviousViewProjectionMatrix = previousViewProjection * glm::inverse(viewProj);
  motionBlurMaterial->setMatrix(currentPrevString, currentToPreviousViewProjectionMatrix);
  motionBlurMaterial->setFloat(distanceString, 1.0F - Distance);
  previousViewProjection = viewProj;

  // A divisor below 1 is outside the authored range and would divide by zero.
  const int filter = std::max(FastFilter, 1);
  auto blurTex = engine::RenderTexture::getTemporary(engine::Screen::width() / filter,
                                                     engine::Screen::height() / filter, 0, source.format());
  engine::Graphics::blit(source, blurTex.get(), *motionBlurMaterial, 0);
  motionBlurMaterial->setTexture(blurTexString, blurTex);
  engine::Graphics::blit(source, destination, *motionBlurMaterial, 1);
  engine::RenderTexture::releaseTemporary(blurTex);
}
