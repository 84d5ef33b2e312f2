#pragma once
// The OpenGL device of the window backend: primitive meshes lit by the sun with fog and a sky
// gradient, translucent glows, additive particles, post-processing blits through the materials'
// programs into framebuffer-backed render targets, and the UI's shapes and text on top. It needs a
// current GL 3.3 core (or GLES 3.0) context for its whole life.
#include <array>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/gl_api.h"

#include "engine/backend/sdl/gl_font_atlas.h"
#include "engine/backend/sdl/gl_program.h"
#include "engine/render/frame_damage.h"
#include "engine/render/render_device.h"

namespace engine::sdl {

class GlDevice final : public RenderDevice {
 public:
  GlDevice() = default;
  ~GlDevice() override;
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // Builds the meshes and the programs the first frame needs (the others at their first draw) and
  // readies the font (each size opened at its first text); false (logged) when a built-in shader
  // is missing or one of the first frame's fails.
  bool init(ShaderDialect dialect, const std::string& fontPath);

  void beginFrame(int width, int height) override;
  void drawScene(const CameraView& view, const SceneDrawList& list, RenderTexture* target) override;
  void blit(const Texture& source, RenderTexture* target, const Material& material, int pass) override;
  void drawUi(const UiDrawList& list) override;
  void endFrame() override;
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  [[nodiscard]] float textWidth(const std::string& text, float pixelSize) const override;
  bool warmUpStep() override;
  [[nodiscard]] bool measuresFrames() const override { return true; }

  // Whether the window's back buffer still holds the last frame when the next one starts (the
  // backend finds out once, at its start). Then a frame that sees the last one's view draws only
  // where its scene or its UI differ from the last frame's (frame_damage.h), clipped to that area.
  void setKeepsFrames(bool keeps);
  // Draws three frames of near-black shades, presenting each with `present`, and reads each back
  // after its successor started: true when every one was still there (the back buffer survives a
  // present). Call before the first real frame.
  bool probeKeptFrames(const std::function<void()>& present);
  // Where the frame just drawn changed the screen (pixels, origin top left), for presenting only
  // that: nullopt when it was drawn whole, an empty rectangle when nothing changed. Outside it the
  // back buffer holds what it held after the last frame. Valid from endFrame to the next beginFrame.
  [[nodiscard]] const std::optional<PixelRect>& changedArea() const { return damage_; }

  // What the frame so far asked of the GPU: draw calls, changes of program and of render target,
  // and full-screen passes (post-processing blits).
  struct FrameCounts {
    long long draws = 0;
    long long programs = 0;
    long long targets = 0;
    long long passes = 0;
    long long pixelsDrawn = 0;  // of the screen: the whole of it, or the damaged area only
  };
  [[nodiscard]] const FrameCounts& frameCounts() const { return counts_; }

 private:
  struct Mesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;
    GLuint instancedVao = 0;  // with mesh_flat's per-instance attributes
  };
  // One copy of a flat-coloured mesh (see mesh_flat.glsl's attributes).
  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
  };
  static_assert(sizeof(Instance) == 29 * sizeof(float), "mesh_flat reads the instances as packed floats");
  struct TextureData;
  // One corner of a UI shape with the shape's parameters (see ui.glsl's attributes).
  struct UiVertex {
    float corner[2];
    glm::vec4 rect, color, outline, shapeA, shapeB;
  };
  static_assert(sizeof(UiVertex) == 22 * sizeof(float), "ui.glsl reads the corners as packed floats");
  // A stretch of the UI list drawn by one call, or a change of the clip.
  struct UiRun {
    enum class Kind { Shapes, ClipPush, ClipPop } kind;
    GLint first;
    GLsizei count;
    glm::vec4 clip;
  };

  void drawSceneTo(const CameraView& view, const SceneDrawList& list, RenderTexture* target);
  // The per-pixel program of a mesh's surface.
  [[nodiscard]] static std::size_t surfaceVariant(const MeshDraw& d);
  // The screen's work of a frame, in order: the first time anything reaches the screen, it is
  // cleared (unless `overwritten`: a full-screen pass follows); a partial frame sets its scissor to
  // the damage first.
  void startScreenWhole(bool overwritten = false);
  void drawScreen();
  void applyScreenScissor(const glm::vec4* clip);
  void drawUiRuns();
  void use(GlProgram& program);
  void bindTarget(RenderTexture* target);
  GLuint textureName(const Texture& texture);
  // A post pass built with `keywords` defined (a material's, kept sorted).
  GlProgram* program(const Shader& shader, int pass, const std::vector<std::string>& keywords = {});
  bool builtIn(GlProgram& out, const std::string& name);
  void addQuad(const UiQuad& q);
  void layoutText(const UiText& t);
  void buildUiRuns(const UiDrawList& list);
  void drawInstanced(const std::vector<MeshDraw>& draws);
  void drawParticles(const CameraView& view, const SceneDrawList& list);

  ShaderDialect dialect_ = ShaderDialect::Gl33;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int width_ = 1;
  int height_ = 1;
  std::array<Mesh, 5> meshes_{};
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  std::array<std::vector<Instance>, 5> instances_;
  std::vector<Instance> instanceData_;
  GLuint uiVao_ = 0;
  GLuint uiVbo_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleVbo_ = 0;
  // mesh.glsl built for each surface (surfaceVariant): its pattern and whether it glows.
  static constexpr std::size_t kSurfaceVariants = 2 * (static_cast<std::size_t>(SurfacePattern::Hazard) + 1);
  std::array<GlProgram, kSurfaceVariants> surfaces_;
  GlProgram meshFlat_;
  GlProgram sky_;
  GlProgram particle_;
  GlProgram ui_;
  // A post shader's passes, built once for each set of keywords its materials use.
  struct PassSet {
    std::vector<std::string> keywords;
    std::vector<std::unique_ptr<GlProgram>> passes;
  };
  std::map<const Shader*, std::pair<std::shared_ptr<Shader>, std::vector<PassSet>>> programs_;
  mutable GlFontAtlas font_;
  std::vector<GlFontAtlas::Vertex> textVertices_;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiRun> uiRuns_;
  std::vector<float> particleVertices_;
  FrameCounts counts_;
  const GlProgram* boundProgram_ = nullptr;
  const RenderTexture* boundTarget_ = nullptr;
  // Partial frames (setKeepsFrames): the scene meant for the screen waits until the UI is known,
  // then both are drawn within the damage.
  bool keepsFrames_ = false;
  bool screenStarted_ = false;  // this frame drew to the screen already (whole)
  bool sceneWaiting_ = false;
  bool uiWaiting_ = false;
  bool lastReproducible_ = false;  // the back buffer is what last_ and lastUi_ draw
  int lastWidth_ = 0;
  int lastHeight_ = 0;
  int fontStarts_ = 0;
  std::optional<PixelRect> damage_;  // this frame's, nullopt when whole
  DrawnScene now_;
  DrawnScene last_;
  std::vector<UiCommand> nowUi_;
  std::vector<UiCommand> lastUi_;
  std::vector<PixelRect> uiAreas_;
  std::vector<PixelRect> lastUiAreas_;
  int warmUpDone_ = 0;
  std::shared_ptr<RenderTexture> warmUpTarget_;
  std::shared_ptr<RenderTexture> warmUpBlit_;
};

}  // namespace engine::sdl
