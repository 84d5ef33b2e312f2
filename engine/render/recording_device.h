#pragma once
// The headless stand-in for a graphics device: it draws nothing on a GPU but records what each
// frame asked of it (scene passes with their targets and matrices, blits with the material's
// values at the moment of the call, the UI list), so tests check post-processing without a
// window. readPixels paints a small software picture of the last frame: the sky colour and the
// UI's boxes, enough for a headless screenshot to show the layout. The device a process starts
// with records nothing (see Graphics).
#include <map>
#include <string>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class RecordingDevice final : public RenderDevice {
 public:
  struct SceneCall {
    CameraView view;
    int targetWidth = 0;  // 0 x 0: the screen
    int targetHeight = 0;
    std::size_t opaqueCount = 0;
    std::size_t translucentCount = 0;
    std::size_t particleCount = 0;
  };
  struct BlitCall {
    const Texture* source = nullptr;
    int sourceWidth = 0;
    int sourceHeight = 0;
    TextureFormat sourceFormat = TextureFormat::RGBA8;
    const RenderTexture* target = nullptr;  // null: the screen
    int targetWidth = 0;
    int targetHeight = 0;
    int targetDepthBits = 0;
    TextureFormat targetFormat = TextureFormat::RGBA8;
    std::string shader;
    int pass = 0;
    std::map<int, Material::Value> values;  // the material's values when the blit was made
    std::vector<std::string> keywords;      // and its keywords
    bool targetInUse = false;               // the target was still handed out by the pool
  };

  // A recorder that does not record is the headless device of a run that looks at no frame: it
  // asks for no draw lists, so a headless frame costs no rendering work.
  explicit RecordingDevice(bool records = true) : records_(records) {}

  [[nodiscard]] bool wantsDrawLists() const override { return records_; }
  void beginFrame(int width, int height) override;
  void drawScene(const CameraView& view, const SceneDrawList& list, RenderTexture* target) override;
  void blit(const Texture& source, RenderTexture* target, const Material& material, int pass) override;
  void drawUi(const UiDrawList& list) override;
  void endFrame() override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

  // This frame's calls (cleared when the next frame begins).
  [[nodiscard]] const std::vector<SceneCall>& sceneCalls() const { return scenes_; }
  [[nodiscard]] const std::vector<BlitCall>& blits() const { return blits_; }
  [[nodiscard]] const UiDrawList& ui() const { return ui_; }
  [[nodiscard]] long long framesEnded() const { return frames_; }

 private:
  bool records_ = true;
  int width_ = 0;
  int height_ = 0;
  std::vector<SceneCall> scenes_;
  std::vector<BlitCall> blits_;
  UiDrawList ui_;
  Color clear_ = Color::black();
  long long frames_ = 0;
};

}  // namespace engine
