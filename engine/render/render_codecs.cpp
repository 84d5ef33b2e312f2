#include "engine/render/render_codecs.h"

namespace engine {

void FieldCodec<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v, ReadContext& ctx,
                                                 const std::string& path) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) {
    expectError(ctx, path, "a shader name", j);
    return;
  }
  const auto name = j.get<std::string>();
  auto material = std::make_shared<Material>(name);
  if (!material->shader()) {
    ctx.error(path, "no shader named '" + name + "' in shaders/");
    return;
  }
  v = std::move(material);
}

Json FieldCodec<std::shared_ptr<Material>>::write(const std::shared_ptr<Material>& v) {
  return v ? Json(v->shaderName()) : Json(nullptr);
}

void FieldCodec<std::shared_ptr<Texture>>::read(const Json& j, std::shared_ptr<Texture>& v, ReadContext& ctx,
                                                const std::string& path) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) {
    expectError(ctx, path, "a texture name", j);
    return;
  }
  const auto name = j.get<std::string>();
  auto t = Texture::named(name);
  if (!t) {
    ctx.error(path, "no texture named '" + name + "' (white, black, vignette)");
    return;
  }
  v = std::move(t);
}

Json FieldCodec<std::shared_ptr<Texture>>::write(const std::shared_ptr<Texture>& v) {
  if (!v) return nullptr;
  if (!v->name().empty()) return v->name();
  return Json{{"width", v->width()}, {"height", v->height()}};
}

void FieldCodec<glm::mat4>::read(const Json& j, glm::mat4& v, ReadContext& ctx, const std::string& path) {
  if (!j.is_array() || j.size() != 16) {
    expectError(ctx, path, "16 numbers", j);
    return;
  }
  glm::mat4 m(0.0F);
  for (int i = 0; i < 16; ++i) {
    const Json& e = j[static_cast<std::size_t>(i)];
    if (!e.is_number()) {
      expectError(ctx, path + "[" + std::to_string(i) + "]", "a number", e);
      return;
    }
    m[i / 4][i % 4] = e.get<float>();
  }
  v = m;
}

Json FieldCodec<glm::mat4>::write(const glm::mat4& v) {
  Json out = Json::array();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) out.push_back(v[c][r]);
  }
  return out;
}

}  // namespace engine
