#include "engine/backend/sdl/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <sstream>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/post_effect.h"
#include "engine/render/primitive_mesh_data.h"

namespace engine::sdl {

// What a texture or render target is on the GL side. It frees its names only while the context
// that made them is alive; a later context sees a stale generation and makes its own.
struct GlDevice::TextureData {
  std::shared_ptr<bool> alive;
  GLuint texture = 0;
  GLuint framebuffer = 0;
  GLuint depth = 0;
  ~TextureData() {
    if (!*alive) return;
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    if (texture != 0) glDeleteTextures(1, &texture);
  }
};

namespace {

glm::vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The UI shape kind of a glyph (ui.glsl): its corner carries the glyph's position and atlas place.
constexpr float kGlyphShape = 6.0F;

// A plain, small mesh is lit and fogged at its corners (mesh_flat): the fog across a face tens of
// metres wide, or a pattern, needs the per-pixel program.
constexpr float kCornerShadedSize = 40.0F;  // metres, the longest side
bool shadedAtCorners(const MeshDraw& d) {
  const float longest = std::max({d.scale.x, d.scale.y, d.scale.z});
  return d.pattern == SurfacePattern::None && !d.emissive && longest <= kCornerShadedSize;
}

std::vector<std::string> wrapLines(const std::string& text, float maxWidth, float pixelSize,
                                   const std::function<float(const std::string&, float)>& widthOf) {
  std::vector<std::string> lines;
  std::stringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::istringstream words(paragraph);
    std::string word;
    std::string line;
    while (words >> word) {
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && maxWidth > 0.0F && widthOf(candidate, pixelSize) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push_back(line);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}
}  // namespace

GlDevice::~GlDevice() {
  for (Mesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
    glDeleteVertexArrays(1, &m.instancedVao);
  }
  glDeleteBuffers(1, &instanceVbo_);
  const GLuint vaos[] = {emptyVao_, uiVao_, particleVao_};
  const GLuint vbos[] = {uiVbo_, particleVbo_};
  glDeleteVertexArrays(3, vaos);
  glDeleteBuffers(2, vbos);
  // Targets and textures still held by the game free nothing from here on: the context goes.
  *alive_ = false;
}

bool GlDevice::builtIn(GlProgram& out, const std::string& name) {
  auto shader = Shader::find(name);
  if (!shader) return false;
  out.defer(name, shader->vertexSource(), shader->pass(0).fragment, dialect_);
  return true;
}

std::size_t GlDevice::surfaceVariant(const MeshDraw& d) {
  const auto pattern = std::min(static_cast<std::size_t>(d.pattern), kSurfaceVariants / 2 - 1);
  return pattern * 2 + (d.emissive ? 1 : 0);
}

bool GlDevice::init(ShaderDialect dialect, const std::string& fontPath) {
  dialect_ = dialect;
  if (!builtIn(meshFlat_, "mesh_flat") || !builtIn(sky_, "sky") || !builtIn(particle_, "particle") ||
      !builtIn(ui_, "ui")) {
    return false;
  }
  const auto surface = Shader::find("mesh");
  if (!surface) return false;
  for (std::size_t v = 0; v < kSurfaceVariants; ++v) {
    const std::string pattern = std::to_string(v / 2);
    const std::string glows = v % 2 == 1 ? "1" : "0";
    surfaces_[v].defer("mesh (pattern " + pattern + (v % 2 == 1 ? ", glowing)" : ")"), surface->vertexSource(),
                       "#define PATTERN " + pattern + "\n#define EMISSIVE " + glows + "\n" + surface->pass(0).fragment,
                       dialect_);
  }
  // Plain and glowing surfaces without a pattern: the menus' (a floor, the turntable's glowing
  // ring, a car's lamps).
  GlProgram& plain = surfaces_[0];
  GlProgram& glowing = surfaces_[1];
  // What the splash's first frame draws with is built now, all compiles asked for before the first
  // outcome is waited for; the particles' program is built at its first draw, which the splash's
  // warm-up makes in a frame after the first. (Built in the middle of a frame instead, each
  // program's outcome would wait for the GPU to finish the frame's draws so far: in a browser,
  // building all of them at their first draws made the first frame 40 ms later.)
  GlProgram* const firstFrame[] = {&meshFlat_, &plain, &glowing, &sky_, &ui_};
  for (GlProgram* p : firstFrame) p->link();
  bool linked = true;
  for (GlProgram* p : firstFrame) linked = p->linked() && linked;
  if (!linked) return false;
  for (int i = 0; i < 5; ++i) {
    const PrimitiveMeshData data = buildPrimitiveMesh(static_cast<PrimitiveMesh>(i));
    Mesh& m = meshes_[static_cast<std::size_t>(i)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    m.count = static_cast<GLsizei>(data.indices.size());
  }
  // The same meshes with a placement and a colour per instance (mesh_flat): the instance
  // attributes are pointed at each draw's stretch of the buffer when it is drawn.
  glGenBuffers(1, &instanceVbo_);
  for (Mesh& m : meshes_) {
    glGenVertexArrays(1, &m.instancedVao);
    glBindVertexArray(m.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    for (GLuint a = 2; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  constexpr GLsizei kUiStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kUiStride, nullptr);
  for (GLuint a = 1; a <= 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, kUiStride,
                          reinterpret_cast<void*>((2 + (a - 1) * 4) * sizeof(float)));
  }

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  constexpr GLsizei kParticleStride = 10 * sizeof(float);  // centre 3, corner 2, size 1, colour 4
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kParticleStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<void*>(5 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<void*>(6 * sizeof(float)));

  glBindVertexArray(0);

  if (!font_.open(fontPath)) log::warning("Labels are drawn without text: no font at {}", fontPath);
  return true;
}

void GlDevice::beginFrame(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  counts_ = {};
  boundProgram_ = nullptr;
  boundTarget_ = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  screenStarted_ = false;
  sceneWaiting_ = false;
  uiWaiting_ = false;
  damage_.reset();
  // Without kept frames every frame is whole, drawn as it comes.
  if (!keepsFrames_) startScreenWhole();
}

void GlDevice::setKeepsFrames(bool keeps) {
  keepsFrames_ = keeps;
  lastReproducible_ = false;
}

bool GlDevice::probeKeptFrames(const std::function<void()>& present) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  bool kept = true;
  // Three shades in turn: a chain of two or three buffers shows an older one after a present.
  for (int shade = 1; shade <= 3 && kept; ++shade) {
    glClearColor(static_cast<float>(shade) / 255.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present();
    std::uint8_t pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    kept = pixel[0] == shade && pixel[1] == 0 && pixel[2] == 0;
  }
  glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return kept && glGetError() == GL_NO_ERROR;
}

void GlDevice::startScreenWhole(bool overwritten) {
  if (screenStarted_) {
    // A scene or a pass reaching the screen after its partial part (after the UI) is not clipped to
    // the damage and not kept in last_: this frame changed the whole screen, the next is whole.
    if (damage_) {
      damage_.reset();
      lastReproducible_ = false;
      counts_.pixelsDrawn = static_cast<long long>(width_) * height_;
    }
    return;
  }
  screenStarted_ = true;
  // What reaches the screen outside the waiting scene and UI (a post effect's last pass, a second
  // camera) is not kept in last_: the next frame is whole.
  lastReproducible_ = false;
  bindTarget(nullptr);
  glDisable(GL_SCISSOR_TEST);
  // A full-screen pass that comes next writes every pixel, and nothing after it reads the depth:
  // clearing first would be a pass of its own for nothing.
  if (!overwritten || sceneWaiting_) {
    glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  counts_.pixelsDrawn = static_cast<long long>(width_) * height_;
  if (sceneWaiting_) {
    sceneWaiting_ = false;
    drawSceneTo(now_.view, now_.list, nullptr);
  }
}

void GlDevice::drawScreen() {
  screenStarted_ = true;
  now_.scene = sceneWaiting_;
  if (!uiWaiting_) {
    nowUi_.clear();
    uiAreas_.clear();
  }
  damage_.reset();
  if (lastReproducible_ && lastWidth_ == width_ && lastHeight_ == height_ && fontStarts_ == font_.starts()) {
    const auto scene = frame_damage::scene(last_, now_, width_, height_);
    const auto ui = frame_damage::ui(lastUi_, lastUiAreas_, nowUi_, uiAreas_);
    if (scene && ui) {
      damage_ = *scene;
      damage_->unite(*ui);
    }
  }
  counts_.pixelsDrawn = damage_ ? damage_->area() : static_cast<long long>(width_) * height_;
  // Nothing changed: the back buffer already shows this frame.
  if (!damage_ || !damage_->empty()) {
    bindTarget(nullptr);
    applyScreenScissor(nullptr);
    // The scene clears to its camera's colour itself.
    if (!now_.scene) {
      glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (now_.scene) drawSceneTo(now_.view, now_.list, nullptr);
    if (uiWaiting_) drawUiRuns();
    glDisable(GL_SCISSOR_TEST);
  }
  std::swap(last_, now_);
  std::swap(lastUi_, nowUi_);
  std::swap(lastUiAreas_, uiAreas_);
  lastReproducible_ = keepsFrames_;
  lastWidth_ = width_;
  lastHeight_ = height_;
  fontStarts_ = font_.starts();
  sceneWaiting_ = false;
  uiWaiting_ = false;
}

void GlDevice::applyScreenScissor(const glm::vec4* clip) {
  if (clip == nullptr && !damage_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Scissor boxes count from the bottom left.
  GLint x0 = 0;
  GLint y0 = 0;
  GLint x1 = width_;
  GLint y1 = height_;
  if (clip != nullptr) {
    const glm::vec4& r = *clip;
    x0 = static_cast<GLint>(r.x);
    y0 = static_cast<GLint>(static_cast<float>(height_) - r.w);
    x1 = x0 + static_cast<GLsizei>(std::max(r.z - r.x, 0.0F));
    y1 = y0 + static_cast<GLsizei>(std::max(r.w - r.y, 0.0F));
  }
  if (damage_) {
    x0 = std::max(x0, damage_->x0);
    x1 = std::min(x1, damage_->x1);
    y0 = std::max(y0, height_ - damage_->y1);
    y1 = std::min(y1, height_ - damage_->y0);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

GLuint GlDevice::textureName(const Texture& texture) {
  auto* data = static_cast<TextureData*>(texture.deviceData());
  if (data != nullptr && data->alive == alive_) return data->texture;
  auto made = std::make_shared<TextureData>();
  made->alive = alive_;
  glGenTextures(1, &made->texture);
  glBindTexture(GL_TEXTURE_2D, made->texture);
  const auto* rt = dynamic_cast<const RenderTexture*>(&texture);
  const bool half = texture.format() == TextureFormat::RGBA16F;
  const GLint internal = half ? GL_RGBA16F : GL_RGBA8;
  const GLenum type = half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
  const void* pixels = texture.pixels().empty() ? nullptr : texture.pixels().data();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, internal, texture.width(), texture.height(), 0, GL_RGBA, type,
               half ? nullptr : pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (rt != nullptr) {
    glGenFramebuffers(1, &made->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, made->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->texture, 0);
    if (rt->depthBits() > 0) {
      glGenRenderbuffers(1, &made->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, made->depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->width(), rt->height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log::error("A {}x{} render target is not usable on this GL", rt->width(), rt->height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const GLuint name = made->texture;
  const_cast<Texture&>(texture).setDeviceData(std::move(made));
  return name;
}

void GlDevice::use(GlProgram& program) {
  if (boundProgram_ != &program) ++counts_.programs;
  boundProgram_ = &program;
  program.use();
}

void GlDevice::bindTarget(RenderTexture* target) {
  if (target != boundTarget_) ++counts_.targets;
  boundTarget_ = target;
  if (target == nullptr) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    return;
  }
  textureName(*target);
  auto* data = static_cast<TextureData*>(target->deviceData());
  glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
  glViewport(0, 0, target->width(), target->height());
}

void GlDevice::drawScene(const CameraView& view, const SceneDrawList& list, RenderTexture* target) {
  if (target == nullptr && !screenStarted_ && !sceneWaiting_) {
    // The screen's scene waits for the UI: together they say where this frame differs.
    sceneWaiting_ = true;
    now_.view = view;
    now_.list = list;
    return;
  }
  if (target == nullptr) startScreenWhole();
  drawSceneTo(view, list, target);
}

void GlDevice::drawSceneTo(const CameraView& view, const SceneDrawList& list, RenderTexture* target) {
  bindTarget(target);
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::mat4 viewProjection = view.projection * view.view;
  const LightingState& light = list.lighting;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The world's +Z-forward view flips handedness, which turns the meshes' winding round.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Every mesh program shares the sun, the fog and the view: each is given them when this pass
  // first uses it.
  const auto shareScene = [&](GlProgram& p) {
    use(p);
    p.set("uViewProjection", viewProjection);
    p.set("uTowardsSun", light.towardsSun);
    p.set("uSunColor", rgb(light.sunColor));
    p.set("uAmbient", rgb(light.ambientColor));
    p.set("uFogColor", rgb(light.fogColor));
    p.set("uFogRange", glm::vec2(light.fogStart, std::min(light.fogEnd, view.farClip)));
    p.set("uEye", view.position);
  };
  shareScene(meshFlat_);
  std::array<bool, kSurfaceVariants> shared{};
  auto drawMesh = [&](const MeshDraw& d) {
    const std::size_t variant = surfaceVariant(d);
    GlProgram& p = surfaces_[variant];
    if (!shared[variant]) {
      shared[variant] = true;
      shareScene(p);
      p.set("uTime", list.time);
    }
    use(p);
    const Mesh& m = meshes_[static_cast<std::size_t>(d.mesh)];
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
    p.set("uModel", d.model);
    p.set("uNormalMatrix", normal);
    p.set("uScale", d.scale);
    p.set("uColor", glm::vec4(d.color.r, d.color.g, d.color.b, d.alpha * d.color.a));
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    ++counts_.draws;
  };
  // Flat-coloured meshes first, through the program that lights them at their corners, one
  // instanced draw per primitive; then the patterned and glowing ones per pixel. Each keeps the
  // list's nearest-first order within itself.
  drawInstanced(list.opaque);
  for (const MeshDraw& d : list.opaque) {
    if (!shadedAtCorners(d)) drawMesh(d);
  }

  if (view.drawSky) {
    // The sky is a dome round the camera, after the opaque meshes so the depth test leaves it
    // only the pixels nothing covered. (A full-screen sky pass was many times dearer in Mesa's
    // software rasteriser than this.)
    const float radius = std::max(view.farClip * 0.9F, 1.0F);
    const glm::mat4 dome = glm::scale(glm::translate(glm::mat4(1.0F), view.position), glm::vec3(radius * 2.0F));
    glDisable(GL_CULL_FACE);
    use(sky_);
    sky_.set("uViewProjection", viewProjection);
    sky_.set("uModel", dome);
    sky_.set("uTowardsSun", light.towardsSun);
    sky_.set("uFogColor", rgb(light.fogColor));
    sky_.set("uSkyTop", rgb(light.skyTopColor));
    sky_.set("uSkyHorizon", rgb(light.skyHorizonColor));
    glBindVertexArray(meshes_[static_cast<std::size_t>(PrimitiveMesh::Sphere)].vao);
    glDrawElements(GL_TRIANGLES, meshes_[static_cast<std::size_t>(PrimitiveMesh::Sphere)].count, GL_UNSIGNED_INT,
                   nullptr);
    ++counts_.draws;
  }

  if (!list.translucent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const MeshDraw& d : list.translucent) drawMesh(d);
  }
  drawParticles(view, list);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlDevice::drawInstanced(const std::vector<MeshDraw>& draws) {
  for (auto& group : instances_) group.clear();
  for (const MeshDraw& d : draws) {
    if (!shadedAtCorners(d)) continue;
    Instance in{};
    in.model = d.model;
    in.normal = glm::inverseTranspose(glm::mat3(d.model));
    in.color = glm::vec4(d.color.r, d.color.g, d.color.b, d.alpha * d.color.a);
    instances_[static_cast<std::size_t>(d.mesh)].push_back(in);
  }
  std::size_t total = 0;
  for (const auto& group : instances_) total += group.size();
  if (total == 0) return;
  instanceData_.clear();
  instanceData_.reserve(total);
  for (const auto& group : instances_) instanceData_.insert(instanceData_.end(), group.begin(), group.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)), instanceData_.data(),
               GL_STREAM_DRAW);
  use(meshFlat_);
  std::size_t first = 0;
  for (std::size_t mesh = 0; mesh < instances_.size(); ++mesh) {
    const std::size_t count = instances_[mesh].size();
    if (count == 0) continue;
    const Mesh& m = meshes_[mesh];
    glBindVertexArray(m.instancedVao);
    // ES 3.0 has no base instance: the attributes start at this primitive's stretch.
    const auto base = first * sizeof(Instance);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            reinterpret_cast<void*>(base + offsetof(Instance, normal) + column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++counts_.draws;
    first += count;
  }
}

void GlDevice::drawParticles(const CameraView& view, const SceneDrawList& list) {
  if (list.particles.empty()) return;
  particleVertices_.clear();
  particleVertices_.reserve(list.particles.size() * 60);
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleDraw& p : list.particles) {
    for (const auto& c : kCorners) {
      particleVertices_.insert(particleVertices_.end(), {p.position.x, p.position.y, p.position.z, c[0], c[1], p.size,
                                                         p.color.r, p.color.g, p.color.b, p.color.a});
    }
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  use(particle_);
  particle_.set("uView", view.view);
  particle_.set("uProjection", view.projection);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / 10));
  ++counts_.draws;
}

GlProgram* GlDevice::program(const Shader& shader, int pass, const std::vector<std::string>& keywords) {
  auto it = programs_.find(&shader);
  if (it == programs_.end()) it = programs_.emplace(&shader, std::make_pair(Shader::find(shader.name()), std::vector<PassSet>())).first;
  auto& sets = it->second.second;
  auto set = std::find_if(sets.begin(), sets.end(), [&](const PassSet& s) { return s.keywords == keywords; });
  if (set == sets.end()) {
    std::string defines;
    std::string label;
    for (const std::string& k : keywords) {
      defines += "#define " + k + "\n";
      label += " " + k;
    }
    PassSet built{keywords, {}};
    for (int i = 0; i < shader.passCount(); ++i) {
      auto p = std::make_unique<GlProgram>();
      if (!p->build(shader.name() + " pass " + std::to_string(i) + label, shader.vertexSource(),
                    defines + shader.pass(i).fragment, dialect_)) {
        p.reset();
      }
      built.passes.push_back(std::move(p));
    }
    sets.push_back(std::move(built));
    set = sets.end() - 1;
  }
  if (pass < 0 || static_cast<std::size_t>(pass) >= set->passes.size()) return nullptr;
  return set->passes[static_cast<std::size_t>(pass)].get();
}

void GlDevice::blit(const Texture& source, RenderTexture* target, const Material& material, int pass) {
  if (!material.shader()) return;
  GlProgram* p = program(*material.shader(), pass, material.keywords());
  if (p == nullptr) return;
  // A material that says how far its effect moves pixels (_Motion, a fraction of the screen) and
  // moves them less than half a pixel changes nothing: its last pass becomes a plain copy and the
  // passes before it are left out (a still camera's motion blur).
  static const int kMotion = Shader::propertyToId("_Motion");
  if (const auto it = material.values().find(kMotion); it != material.values().end()) {
    const auto* motion = std::get_if<float>(&it->second);
    const int pixels =
        std::max(target != nullptr ? target->width() : width_, target != nullptr ? target->height() : height_);
    if (motion != nullptr && *motion * static_cast<float>(pixels) < kUnseenSmearPixels) {
      if (pass + 1 < material.passCount()) return;
      static const Material copyMaterial("copy");
      if (copyMaterial.shader()) p = program(*copyMaterial.shader(), 0);
      if (p == nullptr) return;
    }
  }
  const GLuint sourceName = textureName(source);
  if (target == nullptr) startScreenWhole(true);
  bindTarget(target);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  use(*p);
  int unit = 0;
  auto bindTexture = [&](const std::string& name, GLuint tex) {
    const GLint loc = p->location(name);
    if (loc < 0) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(loc, unit);
    ++unit;
  };
  bindTexture("_MainTex", sourceName);
  p->set("_MainTex_TexelSize",
         glm::vec4(1.0F / static_cast<float>(source.width()), 1.0F / static_cast<float>(source.height()),
                   static_cast<float>(source.width()), static_cast<float>(source.height())));
  for (const auto& [id, tex] : Shader::globalTextures()) {
    if (tex) bindTexture(Shader::propertyName(id), textureName(*tex));
  }
  for (const auto& [id, value] : material.values()) {
    const std::string& name = Shader::propertyName(id);
    if (const auto* f = std::get_if<float>(&value)) {
      p->set(name, *f);
    } else if (const auto* v = std::get_if<glm::vec4>(&value)) {
      p->set(name, *v);
    } else if (const auto* m = std::get_if<glm::mat4>(&value)) {
      p->set(name, *m);
    } else if (const auto* t = std::get_if<std::shared_ptr<Texture>>(&value); t != nullptr && *t) {
      // A texture that is also the target would be read while written: skip it.
      if (t->get() != target) bindTexture(name, textureName(**t));
    }
  }
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counts_.draws;
  ++counts_.passes;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

void GlDevice::addQuad(const UiQuad& q) {
  const float shape = static_cast<float>(static_cast<int>(q.shape));
  const float fill = static_cast<float>(static_cast<int>(q.fill));
  UiVertex v{};
  v.rect = {q.min.x, q.min.y, q.max.x, q.max.y};
  v.color = {q.color.r, q.color.g, q.color.b, q.color.a};
  v.outline = {q.outline.r, q.outline.g, q.outline.b, q.outline.a};
  v.shapeA = {glm::radians(q.rotation), q.outlineWidth, q.radius, std::clamp(q.fillAmount, 0.0F, 1.0F)};
  v.shapeB = {shape, fill, q.fillReversed ? 1.0F : 0.0F, q.fillStart};
  static constexpr float kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& c : kCorners) {
    v.corner[0] = c[0];
    v.corner[1] = c[1];
    uiVertices_.push_back(v);
  }
  // Its pixels: the box and ui.glsl's pixel of margin, turned about the centre, and a pixel more.
  const glm::vec2 half = (q.max - q.min) * 0.5F + 1.0F;
  const glm::vec2 centre = (q.min + q.max) * 0.5F;
  const float a = glm::radians(q.rotation);
  const glm::vec2 reach(std::abs(half.x * std::cos(a)) + std::abs(half.y * std::sin(a)),
                        std::abs(half.x * std::sin(a)) + std::abs(half.y * std::cos(a)));
  uiAreas_.push_back({static_cast<int>(std::floor(centre.x - reach.x)) - 1,
                      static_cast<int>(std::floor(centre.y - reach.y)) - 1,
                      static_cast<int>(std::ceil(centre.x + reach.x)) + 1,
                      static_cast<int>(std::ceil(centre.y + reach.y)) + 1});
}

void GlDevice::layoutText(const UiText& t) {
  auto widthOf = [this](const std::string& s, float size) { return font_.width(s, size); };
  const float boxW = t.max.x - t.min.x;
  const float lineH = font_.lineHeight(t.pixelSize);
  const auto lines = wrapLines(t.text, t.wrap ? boxW : 0.0F, t.pixelSize, widthOf);
  const float blockH = lineH * static_cast<float>(lines.size());
  float y = (t.min.y + t.max.y) * 0.5F - blockH * 0.5F;
  if (t.valign == UiTextVAlign::Top)
    y = t.min.y;
  else if (t.valign == UiTextVAlign::Bottom)
    y = t.max.y - blockH;
  for (const std::string& line : lines) {
    const float w = font_.width(line, t.pixelSize);
    float x = t.min.x;
    if (t.align == UiTextAlign::Center)
      x = (t.min.x + t.max.x - w) * 0.5F;
    else if (t.align == UiTextAlign::Right)
      x = t.max.x - w;
    font_.layout(line, {std::round(x), std::round(y)}, t.pixelSize, t.color, textVertices_);
    y += lineH;
  }
}

void GlDevice::buildUiRuns(const UiDrawList& list) {
  uiVertices_.clear();
  textVertices_.clear();
  uiRuns_.clear();
  uiAreas_.clear();
  // Consecutive shapes become one run, consecutive texts another: the order of what overlaps
  // stays the list's, and a clip starts a new run.
  auto extend = [this](UiRun::Kind kind, std::size_t before, std::size_t after) {
    if (after == before) return;
    if (!uiRuns_.empty() && uiRuns_.back().kind == kind) {
      uiRuns_.back().count += static_cast<GLsizei>(after - before);
      return;
    }
    uiRuns_.push_back({kind, static_cast<GLint>(before), static_cast<GLsizei>(after - before), {}});
  };
  for (const UiCommand& c : list.commands()) {
    if (c.kind == UiCommand::Kind::ClipPush) {
      uiRuns_.push_back({UiRun::Kind::ClipPush, 0, 0, glm::vec4(c.quad.min, c.quad.max)});
      uiAreas_.emplace_back();
    } else if (c.kind == UiCommand::Kind::ClipPop) {
      uiRuns_.push_back({UiRun::Kind::ClipPop, 0, 0, {}});
      uiAreas_.emplace_back();
    } else if (c.kind == UiCommand::Kind::Quad) {
      const std::size_t before = uiVertices_.size();
      addQuad(c.quad);
      extend(UiRun::Kind::Shapes, before, uiVertices_.size());
    } else if (c.kind == UiCommand::Kind::Text && font_.ok()) {
      // Glyphs are shapes of their own kind, read from the font's atlas: texts and shapes share
      // the buffer and the program, so a whole canvas is one draw between clips.
      textVertices_.clear();
      layoutText(c.text);
      const std::size_t before = uiVertices_.size();
      glm::vec2 low(1e30F);
      glm::vec2 high(-1e30F);
      for (const GlFontAtlas::Vertex& g : textVertices_) {
        UiVertex v{};
        v.rect = {g.x, g.y, g.u, g.v};
        v.color = {g.r, g.g, g.b, g.a};
        v.shapeB = {kGlyphShape, 0.0F, 0.0F, 0.0F};
        uiVertices_.push_back(v);
        low = glm::min(low, glm::vec2(g.x, g.y));
        high = glm::max(high, glm::vec2(g.x, g.y));
      }
      uiAreas_.push_back(textVertices_.empty()
                             ? PixelRect{}
                             : PixelRect{static_cast<int>(std::floor(low.x)) - 1, static_cast<int>(std::floor(low.y)) - 1,
                                         static_cast<int>(std::ceil(high.x)) + 1, static_cast<int>(std::ceil(high.y)) + 1});
      extend(UiRun::Kind::Shapes, before, uiVertices_.size());
    } else {
      uiAreas_.emplace_back();  // a text without a font draws nothing
    }
  }
}

void GlDevice::drawUi(const UiDrawList& list) {
  // The whole list's shapes and texts go into one buffer, uploaded once; the runs are drawn from
  // it in order.
  const int starts = font_.starts();
  buildUiRuns(list);
  // The font's atlas started over while the texts were laid out: the texts before that point at
  // glyphs that are gone. Laid out again, every glyph of this frame is in the atlas.
  if (font_.starts() != starts) buildUiRuns(list);
  if (!uiVertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
  }
  if (screenStarted_) {
    // A whole frame (or a second UI list): drawn as it comes, and the next frame is whole too.
    lastReproducible_ = false;
    drawUiRuns();
    return;
  }
  nowUi_ = list.commands();
  uiWaiting_ = true;
  drawScreen();
}

void GlDevice::drawUiRuns() {
  if (uiRuns_.empty()) return;
  bindTarget(nullptr);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const glm::vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
  use(ui_);
  ui_.set("uScreen", screen);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_.texture());
  ui_.set("uAtlas", 0);
  glBindVertexArray(uiVao_);

  std::vector<glm::vec4> clips;
  for (const UiRun& run : uiRuns_) {
    if (run.kind == UiRun::Kind::ClipPush) {
      glm::vec4 r = run.clip;
      if (!clips.empty()) {
        const glm::vec4 o = clips.back();
        r = glm::vec4(std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.z), std::min(r.w, o.w));
      }
      clips.push_back(r);
      applyScreenScissor(&clips.back());
      continue;
    }
    if (run.kind == UiRun::Kind::ClipPop) {
      if (!clips.empty()) clips.pop_back();
      applyScreenScissor(clips.empty() ? nullptr : &clips.back());
      continue;
    }
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++counts_.draws;
  }
  applyScreenScissor(nullptr);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

bool GlDevice::warmUpStep() {
  // The drivers compile a program (a software one, a program for each set of states) at its first
  // draw: the splash screen draws each of what the menus and the levels use once, into a tiny
  // target, one a frame so the splash keeps drawing meanwhile.
  static const char* const kPostShaders[] = {"copy", "fast_motion_blur"};
  static constexpr SurfacePattern kPatterns[] = {SurfacePattern::Road,    SurfacePattern::Grass,
                                                 SurfacePattern::Water,   SurfacePattern::Stripes,
                                                 SurfacePattern::Checker, SurfacePattern::Sleepers,
                                                 SurfacePattern::Hazard};
  constexpr int kSteps = 3;
  if (warmUpDone_ >= kSteps) return true;
  if (!warmUpTarget_) {
    warmUpTarget_ = std::make_shared<RenderTexture>(8, 8, 24, TextureFormat::RGBA8);
    warmUpBlit_ = std::make_shared<RenderTexture>(8, 8, 0, TextureFormat::RGBA8);
  }
  const FrameCounts counts = counts_;
  switch (warmUpDone_) {
    case 0:
    case 1: {
      SceneDrawList list;
      MeshDraw d;
      d.mesh = PrimitiveMesh::Box;
      d.model = glm::translate(glm::mat4(1.0F), glm::vec3(0.0F, 0.0F, 5.0F));
      if (warmUpDone_ == 0) {
        // Opaque, sky, translucent and particles: every state a level's scene pass uses, for
        // plain and glowing surfaces (a big one is drawn per pixel).
        list.opaque.push_back(d);
        MeshDraw big = d;
        big.scale = glm::vec3(2.0F * kCornerShadedSize);
        for (const bool emissive : {false, true}) {
          big.emissive = emissive;
          big.alpha = 1.0F;
          list.opaque.push_back(big);
          big.alpha = 0.5F;
          list.translucent.push_back(big);
        }
        list.particles.push_back({glm::vec3(0.0F, 0.0F, 5.0F), 1.0F, Color::white()});
      } else {
        // Each pattern's program, all compiles asked for before the first is waited for.
        for (const SurfacePattern pattern : kPatterns) {
          d.pattern = pattern;
          surfaces_[surfaceVariant(d)].link();
          list.opaque.push_back(d);
        }
      }
      CameraView view;
      view.projection = glm::perspective(1.0F, 1.0F, 0.3F, 100.0F);
      view.drawSky = true;
      view.farClip = 100.0F;
      drawScene(view, list, warmUpTarget_.get());
      break;
    }
    case 2:
      for (const char* name : kPostShaders) {
        const Material material{std::string(name)};
        for (int pass = 0; pass < material.passCount(); ++pass) blit(*warmUpTarget_, warmUpBlit_.get(), material, pass);
      }
      break;
    default: break;
  }
  ++warmUpDone_;
  counts_ = counts;  // not the frame's own
  bindTarget(nullptr);
  if (warmUpDone_ < kSteps) return false;
  warmUpTarget_.reset();
  warmUpBlit_.reset();
  return true;
}

void GlDevice::endFrame() {
  // A frame without a UI list: the waiting scene (or the cleared screen) is drawn now.
  if (!screenStarted_) drawScreen();
  glDisable(GL_SCISSOR_TEST);
}

bool GlDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = width_;
  height = height_;
  const auto row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  while (glGetError() != GL_NO_ERROR) {}
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  rgba.resize(flipped.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

float GlDevice::textWidth(const std::string& text, float pixelSize) const {
  return font_.width(text, pixelSize);
}

}  // namespace engine::sdl
