#include "engine/render/render_module.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/live_components.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/post_effect.h"
#include "engine/render/quality_governor.h"
#include "engine/render/render_texture_pool.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/screen.h"
#include "engine/render/shader.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_focus.h"
#include "engine/render/ui_layers.h"
#include "engine/render/ui_overlays.h"
#include "engine/render/ui_pointer.h"

namespace engine {
namespace {
std::weak_ptr<RenderModule>& installed() {
  static std::weak_ptr<RenderModule> m;
  return m;
}

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

RenderModule& RenderModule::install() {
  if (auto m = installed().lock()) return *m;
  auto m = std::make_shared<RenderModule>();
  installed() = m;
  Engine::addModule(m);
  // The canvases paint first; overlays (HUD, controls, ads) add their layers above them.
  UiLayers::add(0, [](UiDrawList& list) {
    UiCanvasPainter::paint(list, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  });
  // The gamepad's focus ring, over everything (it also rings a service overlay's buttons).
  UiFocus& focus = UiFocus::instance();
  UiLayers::add(1001, [&focus](UiDrawList& list) {
    focus.paint(list, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  });
  UiLayers::add(1000, [](UiDrawList& list) {
    UiOverlays::refresh();
    UiOverlays::paint(list, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
  });
  return *m;
}

RenderModule* RenderModule::instance() {
  return installed().lock().get();
}

bool RenderModule::deviceReady() {
  const RenderModule* m = instance();
  // Nothing renders (tests without the module, disabled rendering): there is nothing to wait for.
  if (m == nullptr || !m->enabled_ || !Graphics::device().wantsDrawLists()) return true;
  return m->deviceReady_;
}

void RenderModule::sceneUnloading(Scene& /*scene*/) {
  UiPointer::reset();
}

void RenderModule::reset() {
  UiPointer::reset();
  scene_.clear();
  ui_.clear();
  frames_ = 0;
  RenderTexturePool::instance().clear();
  Shader::clearGlobals();
}

CameraView RenderModule::viewOf(const Camera& camera) {
  CameraView v;
  v.view = camera.worldToCameraMatrix();
  v.projection = camera.projectionMatrix();
  v.position = camera.transform().position();
  v.clearColor = camera.clearColor;
  v.drawSky = camera.drawSky;
  v.farClip = camera.farClip;
  return v;
}

namespace {
// The six planes of a view-projection's frustum (inward normals, unnormalised).
struct Frustum {
  std::array<glm::vec4, 6> planes;
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6F);
  }
  [[nodiscard]] bool outside(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    }
    return false;
  }
};

// Every primitive mesh lies in the unit cube round its origin: a sphere of half its diagonal
// holds it, stretched by the longest axis of the model matrix.
float boundingRadius(const glm::mat4& model) {
  const float longest =
      std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return 0.8661F * longest;
}
}  // namespace

void RenderModule::gather(SceneDrawList& list, const glm::vec3& eye, const glm::mat4* viewProjection) {
  const std::optional<Frustum> frustum =
      viewProjection != nullptr ? std::optional<Frustum>(*viewProjection) : std::nullopt;
  list.clear();
  list.time = static_cast<float>(Time::time());
  const auto& lights = LiveComponents::ofType<SceneLighting>();
  if (!lights.empty()) {
    const SceneLighting* l = lights.front();
    list.lighting.towardsSun = l->towardsSun();
    list.lighting.sunColor =
        Color{l->sunColor.r * l->sunIntensity, l->sunColor.g * l->sunIntensity, l->sunColor.b * l->sunIntensity, 1.0F};
    list.lighting.ambientColor = l->ambientColor;
    list.lighting.fogColor = l->fogColor;
    list.lighting.fogStart = l->fogStart;
    list.lighting.fogEnd = l->fogEnd;
    list.lighting.skyTopColor = l->skyTopColor;
    list.lighting.skyHorizonColor = l->skyHorizonColor;
  } else {
    const SceneLighting defaults;
    list.lighting.towardsSun = defaults.towardsSun();
    list.lighting.sunColor = defaults.sunColor;
    list.lighting.ambientColor = defaults.ambientColor;
    list.lighting.fogColor = defaults.fogColor;
    list.lighting.fogStart = defaults.fogStart;
    list.lighting.fogEnd = defaults.fogEnd;
    list.lighting.skyTopColor = defaults.skyTopColor;
    list.lighting.skyHorizonColor = defaults.skyHorizonColor;
  }

  // The live list holds only active, enabled renderers.
  std::vector<std::pair<float, MeshDraw>> translucent;
  const auto& renderers = LiveComponents::ofType<MeshRenderer>();
  list.opaque.reserve(renderers.size());
  for (MeshRenderer* r : renderers) {
    MeshDraw d;
    d.mesh = r->mesh;
    d.model = r->transform().localToWorldMatrix();
    if (frustum && frustum->outside(glm::vec3(d.model[3]), boundingRadius(d.model))) continue;
    if (r->spin != 0.0F) d.model = glm::rotate(d.model, glm::radians(r->spin), glm::vec3(0.0F, 1.0F, 0.0F));
    d.color = r->color;
    d.emissive = r->emissive;
    d.alpha = std::clamp(r->alpha, 0.0F, 1.0F);
    d.pattern = r->pattern;
    d.scale = r->transform().lossyScale();
    if (r->translucent()) {
      const glm::vec3 centre(d.model[3]);
      translucent.emplace_back(glm::dot(centre - eye, centre - eye), d);
    } else {
      list.opaque.push_back(d);
    }
  }
  // Nearest first, so that the depth test spares the pixels behind them.
  std::sort(list.opaque.begin(), list.opaque.end(), [&eye](const MeshDraw& a, const MeshDraw& b) {
    const glm::vec3 da = glm::vec3(a.model[3]) - eye;
    const glm::vec3 db = glm::vec3(b.model[3]) - eye;
    return glm::dot(da, da) < glm::dot(db, db);
  });
  // Farthest first, so nearer glass blends over farther glass.
  std::stable_sort(translucent.begin(), translucent.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  list.translucent.reserve(translucent.size());
  for (auto& [dist, d] : translucent) list.translucent.push_back(d);

  for (ParticleSystem* ps : LiveComponents::ofType<ParticleSystem>()) {
    if (!ps->gameObject().activeInHierarchy()) continue;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      const float t = std::clamp(p.age / p.lifetime, 0.0F, 1.0F);
      list.particles.push_back({p.position, p.size, lerp(ps->color, ps->endColor, t)});
    }
  }
}

void RenderModule::render() {
  if (!enabled_) return;
  RenderDevice& device = Graphics::device();
  const int w = Screen::width();
  const int h = Screen::height();
  // Adaptive quality, on a device that draws for real (the window backend feeds the governor each
  // frame's timing): its step sets the 3D view's resolution, the post-processing and the particles.
  const QualityGovernor& quality = QualityGovernor::instance();
  const bool adaptive = device.measuresFrames();
  const float scale = adaptive ? quality.renderScale() : 1.0F;
  const bool postOn = !adaptive || quality.postEffectsOn();
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
  device.beginFrame(w, h);

  const std::vector<Camera*> cameras = Camera::allCameras();
  const glm::vec3 eye = cameras.empty() ? glm::vec3(0.0F) : cameras.front()->transform().position();
  // A device that draws nothing gets no lists; the post-processing components still run, since
  // their state is the scene's (it is dumped and tested).
  const bool lists = device.wantsDrawLists();
  // One camera (every authored scene): what lies outside its view is not drawn at all. Several
  // cameras share one list, so it holds everything.
  glm::mat4 viewProjection(1.0F);
  if (cameras.size() == 1)
    viewProjection = cameras.front()->projectionMatrix() * cameras.front()->worldToCameraMatrix();
  if (lists)
    gather(scene_, eye, cameras.size() == 1 ? &viewProjection : nullptr);
  else
    scene_.clear();
  if (adaptive && !quality.particlesOn()) scene_.particles.clear();

  for (Camera* cam : cameras) {
    const CameraView view = viewOf(*cam);
    std::vector<PostEffect*> effects;
    for (PostEffect* e : cam->gameObject().getComponents<PostEffect>()) {
      if (!postOn || !e->isActiveAndEnabled()) continue;
      // An effect that would change nothing this frame (a still camera's blur) costs nothing:
      // without effects the view goes straight to the screen.
      if (e->passesThrough(w, h)) {
        e->skipFrame();
        continue;
      }
      effects.push_back(e);
    }
    if (effects.empty() && sw == w && sh == h) {
      if (lists) device.drawScene(view, scene_, nullptr);
      continue;
    }
    // Below full scale the view is drawn small and the last blit (an effect's, or a copy)
    // stretches it over the screen; the UI is drawn afterwards at the screen's own size.
    auto source = RenderTexture::getTemporary(sw, sh, 24, TextureFormat::RGBA8);
    if (effects.empty()) {
      if (lists) device.drawScene(view, scene_, source.get());
      Graphics::copy(*source, nullptr);
      RenderTexture::releaseTemporary(source);
      continue;
    }
    if (lists) device.drawScene(view, scene_, source.get());
    for (std::size_t i = 0; i < effects.size(); ++i) {
      const bool last = i + 1 == effects.size();
      auto destination = last ? nullptr : RenderTexture::getTemporary(sw, sh, 0, TextureFormat::RGBA8);
      effects[i]->onRenderImage(*source, destination.get());
      RenderTexture::releaseTemporary(source);
      source = destination;
    }
  }

  ui_.clear();
  if (lists) {
    UiLayers::paint(ui_);
    device.drawUi(ui_);
  } else {
    // The service overlays take presses from what was last painted.
    UiOverlays::refresh();
  }
  // The first frame is only what the scene needs: the warm-up draws wait for the next ones.
  deviceReady_ = frames_ > 0 && device.warmUpStep();
  device.endFrame();
  RenderTexturePool::instance().endFrame();
  ++frames_;
}

}  // namespace engine
