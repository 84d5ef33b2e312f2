#include "engine/render/shader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct PropertyTable {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};

// Function-local so that ids can be asked for during static initialisation.
PropertyTable& properties() {
  static PropertyTable table;
  return table;
}

std::map<int, std::shared_ptr<Texture>>& globals() {
  static std::map<int, std::shared_ptr<Texture>> g;
  return g;
}

std::map<std::string, std::shared_ptr<Shader>>& cache() {
  static std::map<std::string, std::shared_ptr<Shader>> c;
  return c;
}

}  // namespace

int Shader::propertyToId(std::string_view name) {
  PropertyTable& t = properties();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::propertyName(int id) {
  static const std::string none;
  const PropertyTable& t = properties();
  if (id < 0 || static_cast<std::size_t>(id) >= t.names.size()) return none;
  return t.names[static_cast<std::size_t>(id)];
}

void Shader::setGlobalTexture(int id, std::shared_ptr<Texture> texture) {
  globals()[id] = std::move(texture);
}

std::shared_ptr<Texture> Shader::globalTexture(int id) {
  auto it = globals().find(id);
  return it == globals().end() ? nullptr : it->second;
}

std::vector<std::pair<int, std::shared_ptr<Texture>>> Shader::globalTextures() {
  return {globals().begin(), globals().end()};
}

void Shader::clearGlobals() {
  globals().clear();
}
void Shader::clearCache() {
  cache().clear();
}

std::shared_ptr<Shader> Shader::parse(const std::string& name, std::string_view text, std::string* error) {
  auto shader = std::make_shared<Shader>();
  shader->name_ = name;
  std::string common;
  std::string* current = nullptr;
  std::string vertexBody;
  bool haveVertex = false;
  std::vector<Pass> passes;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.rfind("//#", 0) == 0) {
      std::istringstream words(line.substr(3));
      std::string kind;
      words >> kind;
      if (kind == "common") {
        current = &common;
      } else if (kind == "vertex") {
        haveVertex = true;
        current = &vertexBody;
      } else if (kind == "pass") {
        int index = -1;
        std::string passName;
        words >> index >> passName;
        if (index != static_cast<int>(passes.size())) {
          if (error) *error = name + ":" + std::to_string(lineNo) + ": passes must be numbered 0, 1, ... in order";
          return nullptr;
        }
        passes.push_back({passName, {}});
        current = &passes.back().fragment;
      } else {
        if (error) *error = name + ":" + std::to_string(lineNo) + ": unknown section '" + kind + "'";
        return nullptr;
      }
      // Keep line numbers of compile errors meaningful within each stage.
      if (current) *current += "#line " + std::to_string(lineNo + 1) + "\n";
      continue;
    }
    if (current) *current += line + "\n";
  }
  if (passes.empty()) {
    if (error) *error = name + ": no pass";
    return nullptr;
  }
  shader->fullScreen_ = !haveVertex;
  shader->vertex_ = haveVertex ? common + vertexBody : fullScreenVertex();
  for (Pass& p : passes) p.fragment = common + p.fragment;
  shader->passes_ = std::move(passes);
  return shader;
}

std::shared_ptr<Shader> Shader::find(const std::string& name) {
  auto& c = cache();
  if (auto it = c.find(name); it != c.end()) return it->second;
  const auto path = Assets::path("shaders/" + name + ".glsl");
  std::ifstream file(path);
  if (!file) {
    log::error("Shader '{}' not found (shaders/{}.glsl)", name, name);
    c[name] = nullptr;
    return nullptr;
  }
  std::stringstream ss;
  ss << file.rdbuf();
  std::string error;
  auto shader = parse(name, ss.str(), &error);
  if (!shader) log::error("Shader '{}': {}", name, error);
  c[name] = shader;
  return shader;
}

std::string Shader::withDialect(const std::string& source, ShaderDialect dialect, bool /*fragment*/) {
  if (dialect == ShaderDialect::Gl33) return "#version 330 core\n" + source;
  // Both stages give samplers the same precision: a sampler both declare (a vertex stage that
  // reads the image's size) must match, or the program does not link.
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n" + source;
}

const std::string& Shader::fullScreenVertex() {
  static const std::string src =
      "out vec2 uv;\n"
      "void main() {\n"
      "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
      "  uv = p;\n"
      "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
      "}\n";
  return src;
}

}  // namespace engine
