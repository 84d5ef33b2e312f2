#pragma once
// One linked GL program with its uniform locations cached by name. Sources come from a Shader's
// stages and get the dialect's header here, so the same text builds on GL 3.3 core and GLES 3.0.
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>
#include "engine/backend/sdl/gl_api.h"

#include "engine/render/shader.h"

namespace engine::sdl {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure logs the GL info log with the shader's name and returns false.
  bool build(const std::string& name, const std::string& vertex, const std::string& fragment, ShaderDialect dialect);
  // build() in two halves, so that several programs' compiles are asked for before the first
  // answer is waited for (each answer waits for the GPU, in a browser a round trip to its GPU
  // process): link() the deferred program, later linked() for its outcome.
  void link();
  bool linked();
  // Keeps the sources to build from at the first use() instead: a compile and link costs a wait
  // for the GPU (in a browser, a round trip to its GPU process), and the first frame needs only a
  // few of the programs.
  void defer(const std::string& name, const std::string& vertex, const std::string& fragment, ShaderDialect dialect);
  [[nodiscard]] bool ok() const { return program_ != 0; }
  // Both build a deferred program first (once: a failure is logged then, and the program stays 0).
  void use();
  [[nodiscard]] GLint location(const std::string& name);

  void set(const std::string& name, float v) { glUniform1f(location(name), v); }
  void set(const std::string& name, int v) { glUniform1i(location(name), v); }
  void set(const std::string& name, const glm::vec2& v) { glUniform2f(location(name), v.x, v.y); }
  void set(const std::string& name, const glm::vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
  void set(const std::string& name, const glm::vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
  void set(const std::string& name, const glm::mat3& m) { glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]); }
  void set(const std::string& name, const glm::mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

 private:
  struct Deferred {
    std::string name, vertex, fragment;
    ShaderDialect dialect;
  };
  struct Linking {
    std::string name;
    GLuint vs, fs, program;
  };
  std::unique_ptr<Linking> linking_;
  void buildDeferred();

  GLuint program_ = 0;
  std::unique_ptr<Deferred> deferred_;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::sdl
