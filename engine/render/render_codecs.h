#pragma once
// How scene files write the render types: a material by its shader's name, a texture by a
// procedural texture's name ("white", "black", "vignette"), a matrix as 16 numbers column by
// column (dumps show the motion blur's matrices this way).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/serial/fields.h"

template <>
struct engine::FieldCodec<std::shared_ptr<engine::Material>> {
  static void read(const Json& j, std::shared_ptr<Material>& v, ReadContext& ctx, const std::string& path);
  static Json write(const std::shared_ptr<Material>& v);
};

template <>
struct engine::FieldCodec<std::shared_ptr<engine::Texture>> {
  static void read(const Json& j, std::shared_ptr<Texture>& v, ReadContext& ctx, const std::string& path);
  static Json write(const std::shared_ptr<Texture>& v);
};

template <>
struct engine::FieldCodec<glm::mat4> {
  static void read(const Json& j, glm::mat4& v, ReadContext& ctx, const std::string& path);
  static Json write(const glm::mat4& v);
};
