#include "engine/render/material.h"

#include <algorithm>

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

void Material::setKeyword(std::string_view name, bool on) {
  const auto it = std::lower_bound(keywords_.begin(), keywords_.end(), name);
  const bool present = it != keywords_.end() && *it == name;
  if (on && !present) keywords_.insert(it, std::string(name));
  if (!on && present) keywords_.erase(it);
}

bool Material::hasKeyword(std::string_view name) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), name);
}

}  // namespace engine
