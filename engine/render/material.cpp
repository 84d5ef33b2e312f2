#include "engine/render/material.h"

namespace engine {

Material::Material(const std::string& shaderName) : shaderName_(shaderName), shader_(Shader::find(shaderName)) {}

Material::Material(std::shared_ptr<Shader> shader)
    : shaderName_(shader ? shader->name() : std::string()), shader_(std::move(shader)) {}

namespace {
template <class T>
T get(const std::map<int, Material::Value>& values, int id, T fallback) {
  auto it = values.find(id);
  if (it == values.end()) return fallback;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}
}  // namespace

float Material::getFloat(int id) const {
  return get(values_, id, 0.0F);
}
glm::vec4 Material::getVector(int id) const {
  return get(values_, id, glm::vec4(0.0F));
}
glm::mat4 Material::getMatrix(int id) const {
  return get(values_, id, glm::mat4(0.0F));
}
std::shared_ptr<Texture> Material::getTexture(int id) const {
  return get(values_, id, std::shared_ptr<Texture>());
}

}  // namespace engine
