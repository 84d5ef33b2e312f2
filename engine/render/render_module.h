#pragma once
// The render step of every frame (frame step 8): gathers the scene's meshes, particles and light
// into a draw list, draws each camera's view in depth order, runs each camera's post-processing
// components in their order through pooled targets, paints the UI layers on top and ends the frame
// on the current device. Headless runs install it too, on the recording device, so post-processing
// components run exactly as in a window.
#include <memory>

#include "engine/core/engine.h"
#include "engine/render/scene_draw_list.h"
#include "engine/render/ui_draw_list.h"

namespace engine {

class Camera;

class RenderModule final : public EngineModule {
 public:
  // Adds the module to the engine once (later calls return the same one).
  static RenderModule& install();
  [[nodiscard]] static RenderModule* instance();

  void render() override;
  void reset() override;
  void sceneUnloading(Scene& scene) override;

  // The CPU side alone: fills the list from the live scene (benchmarks and tests). With a
  // view-projection, meshes wholly outside its view are left out.
  static void gather(SceneDrawList& list, const glm::vec3& eye, const glm::mat4* viewProjection = nullptr);
  [[nodiscard]] static CameraView viewOf(const Camera& camera);

  [[nodiscard]] const SceneDrawList& lastSceneList() const { return scene_; }
  [[nodiscard]] const UiDrawList& lastUiList() const { return ui_; }
  [[nodiscard]] long long framesRendered() const { return frames_; }
  // The device has compiled what the game's screens draw with (true at once without a window).
  [[nodiscard]] static bool deviceReady();
  // Off: frames are not drawn at all (a headless run that wants no render cost).
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  SceneDrawList scene_;
  UiDrawList ui_;
  long long frames_ = 0;
  bool enabled_ = true;
  bool deviceReady_ = false;
};

}  // namespace engine
