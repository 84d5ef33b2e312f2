#include "engine/backend/sdl/gl_program.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::sdl {
namespace {
// The compile's outcome is asked for only when the link fails: each question waits for the GPU
// (in a browser, a round trip to its GPU process), and a program that links compiled.
GLuint compile(GLenum stage, const std::string& source) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  return s;
}

// Logs why a shader did not compile; false when it did.
bool reportCompile(const std::string& name, GLenum stage, GLuint s) {
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok != 0) return false;
  GLint len = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> info(static_cast<std::size_t>(len > 1 ? len : 1));
  glGetShaderInfoLog(s, len, nullptr, info.data());
  log::error("Shader '{}' ({} stage) did not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
             info.data());
  return true;
}
}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      ShaderDialect dialect) {
  const GLuint vs = compile(GL_VERTEX_SHADER, Shader::withDialect(vertex, dialect, false));
  const GLuint fs = compile(GL_FRAGMENT_SHADER, Shader::withDialect(fragment, dialect, true));
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    const bool vertexFailed = reportCompile(name, GL_VERTEX_SHADER, vs);
    const bool fragmentFailed = reportCompile(name, GL_FRAGMENT_SHADER, fs);
    if (!vertexFailed && !fragmentFailed) {
      GLint len = 0;
      glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> info(static_cast<std::size_t>(len > 1 ? len : 1));
      glGetProgramInfoLog(p, len, nullptr, info.data());
      log::error("Shader '{}' did not link: {}", name, info.data());
    }
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  if (ok == 0) {
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  locations_.clear();
  return true;
}

void GlProgram::defer(const std::string& name, const std::string& vertex, const std::string& fragment,
                      ShaderDialect dialect) {
  deferred_ = std::make_unique<Deferred>(Deferred{name, vertex, fragment, dialect});
}

void GlProgram::buildDeferred() {
  if (!deferred_) return;
  const std::unique_ptr<Deferred> d = std::move(deferred_);
  build(d->name, d->vertex, d->fragment, d->dialect);
}

void GlProgram::use() {
  buildDeferred();
  glUseProgram(program_);
}

GLint GlProgram::location(const std::string& name) {
  buildDeferred();
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name.c_str());
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace engine::sdl
