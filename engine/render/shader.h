#pragma once
// A shader program as the renderer knows it: GLSL sources for one vertex stage and one fragment
// stage per pass, read from assets/shaders/<name>.glsl. The file is split by marker lines:
//   //# common          (put before every stage)
//   //# vertex          (optional for full-screen passes: the engine's full-screen triangle is used)
//   //# pass 0 blur     (a fragment stage; passes are numbered from 0 in order)
// Sources carry no #version line: the device puts "#version 330 core" or "#version 300 es" first,
// so one text serves desktop GL and GLES. Property names map to process-wide integer ids, and a
// few textures are published globally for every shader to read.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

enum class ShaderDialect { Gl33, Gles30 };

class Shader {
 public:
  struct Pass {
    std::string name;
    std::string fragment;
  };

  // The cached shader of that name, read on first use; nullptr (logged) when the file is missing
  // or has no pass.
  [[nodiscard]] static std::shared_ptr<Shader> find(const std::string& name);
  // Parses a shader text (tests and built-in shaders); errors go to `error`.
  [[nodiscard]] static std::shared_ptr<Shader> parse(const std::string& name, std::string_view text,
                                                     std::string* error);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int passCount() const { return static_cast<int>(passes_.size()); }
  [[nodiscard]] const Pass& pass(int index) const { return passes_.at(static_cast<std::size_t>(index)); }
  [[nodiscard]] const std::string& vertexSource() const { return vertex_; }
  [[nodiscard]] bool fullScreen() const { return fullScreen_; }

  // The source of a stage with the dialect's header line in front.
  [[nodiscard]] static std::string withDialect(const std::string& source, ShaderDialect dialect, bool fragment);
  // The vertex stage of full-screen passes (a triangle covering the screen, uv in 0..1).
  [[nodiscard]] static const std::string& fullScreenVertex();

  // A property name's process-wide id: the same name always gives the same id.
  [[nodiscard]] static int propertyToId(std::string_view name);
  [[nodiscard]] static const std::string& propertyName(int id);

  static void setGlobalTexture(int id, std::shared_ptr<Texture> texture);
  [[nodiscard]] static std::shared_ptr<Texture> globalTexture(int id);
  [[nodiscard]] static std::vector<std::pair<int, std::shared_ptr<Texture>>> globalTextures();
  static void clearGlobals();
  static void clearCache();

  // Device side: what the device compiled for this shader (its deleter frees it).
  [[nodiscard]] void* deviceData() const { return deviceData_.get(); }
  void setDeviceData(std::shared_ptr<void> data) { deviceData_ = std::move(data); }

 private:
  std::string name_;
  std::string vertex_;
  bool fullScreen_ = false;
  std::vector<Pass> passes_;
  std::shared_ptr<void> deviceData_;
};

}  // namespace engine
