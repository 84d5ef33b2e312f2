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
  if (linking_) {
    glDeleteShader(linking_->vs);
    glDeleteShader(linking_->fs);
    glDeleteProgram(linking_->program);
  }
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::build(const std::string& name, const std::string& vertex, const std::string& fragment,
                      ShaderDialect dialect) {
  defer(name, vertex, fragment, dialect);
  link();
  return linked();
}

void GlProgram::link() {
  if (!deferred_) return;
  const std::unique_ptr<Deferred> d = std::move(deferred_);
  const GLuint vs = compile(GL_VERTEX_SHADER, Shader::withDialect(d->vertex, d->dialect, false));
  const GLuint fs = compile(GL_FRAGMENT_SHADER, Shader::withDialect(d->fragment, d->dialect, true));
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  linking_ = std::make_unique<Linking>(Linking{d->name, vs, fs, p});
}

bool GlProgram::linked() {
  if (!linking_) return ok();
  const std::unique_ptr<Linking> l = std::move(linking_);
  GLint ok = 0;
  glGetProgramiv(l->program, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    const bool vertexFailed = reportCompile(l->name, GL_VERTEX_SHADER, l->vs);
    const bool fragmentFailed = reportCompile(l->name, GL_FRAGMENT_SHADER, l->fs);
    if (!vertexFailed && !fragmentFailed) {
      GLint len = 0;
      glGetProgramiv(l->program, GL_INFO_LOG_LENGTH, &len);
      std::vector<char> info(static_cast<std::size_t>(len > 1 ? len : 1));
      glGetProgramInfoLog(l->program, len, nullptr, info.data());
      log::error("Shader '{}' did not link: {}", l->name, info.data());
    }
  }
  glDeleteShader(l->vs);
  glDeleteShader(l->fs);
  if (ok == 0) {
    glDeleteProgram(l->program);
    return false;
  }
  if (program_ != 0) glDeleteProgram(program_);
  program_ = l->program;
  locations_.clear();
  return true;
}

void GlProgram::defer(const std::string& name, const std::string& vertex, const std::string& fragment,
                      ShaderDialect dialect) {
  deferred_ = std::make_unique<Deferred>(Deferred{name, vertex, fragment, dialect});
}

void GlProgram::buildDeferred() {
  link();
  linked();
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
