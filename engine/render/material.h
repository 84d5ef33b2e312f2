#pragma once
// A Material is a shader with values for its named properties (floats, vectors, matrices and
// textures), looked up by the process-wide property ids of Shader::propertyToId. Scene files name
// a material by its shader ("motionBlurMaterial": "fast_motion_blur"); each component that names
// one gets its own material, so values set by one camera's effect never leak into another's.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
 public:
  using Value = std::variant<float, glm::vec4, glm::mat4, std::shared_ptr<Texture>>;

  // A material of the named shader; its shader is null (and every draw through it is skipped)
  // when the shader could not be read.
  explicit Material(const std::string& shaderName);
  explicit Material(std::shared_ptr<Shader> shader);

  [[nodiscard]] const std::shared_ptr<Shader>& shader() const { return shader_; }
  [[nodiscard]] const std::string& shaderName() const { return shaderName_; }
  [[nodiscard]] int passCount() const { return shader_ ? shader_->passCount() : 0; }

  void setFloat(int id, float value) { values_[id] = value; }
  void setVector(int id, const glm::vec4& value) { values_[id] = value; }
  void setMatrix(int id, const glm::mat4& value) { values_[id] = value; }
  void setTexture(int id, std::shared_ptr<Texture> texture) { values_[id] = std::move(texture); }
  void setFloat(std::string_view name, float value) { setFloat(Shader::propertyToId(name), value); }
  void setMatrix(std::string_view name, const glm::mat4& value) { setMatrix(Shader::propertyToId(name), value); }
  void setTexture(std::string_view name, std::shared_ptr<Texture> t) {
    setTexture(Shader::propertyToId(name), std::move(t));
  }

  [[nodiscard]] bool hasProperty(int id) const { return values_.contains(id); }
  // The value, or float 0 / zero vector / zero matrix / null texture when unset.
  [[nodiscard]] float getFloat(int id) const;
  [[nodiscard]] glm::vec4 getVector(int id) const;
  [[nodiscard]] glm::mat4 getMatrix(int id) const;
  [[nodiscard]] std::shared_ptr<Texture> getTexture(int id) const;
  [[nodiscard]] const std::map<int, Value>& values() const { return values_; }

  // Names defined in front of each pass's fragment stage (`#ifdef NAME`), kept sorted: a device
  // builds a pass once for each set of keywords a material uses. A switch that is a keyword costs
  // a pixel nothing; one that is a uniform is worked out on both sides for every pixel by a
  // software rasteriser.
  void setKeyword(std::string_view name, bool on);
  [[nodiscard]] bool hasKeyword(std::string_view name) const;
  [[nodiscard]] const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  std::string shaderName_;
  std::shared_ptr<Shader> shader_;
  std::map<int, Value> values_;
  std::vector<std::string> keywords_;
};

}  // namespace engine
