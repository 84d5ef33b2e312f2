/*
 * Resolves sprite names to shared, read-only table entries and converts them to and from JSON. An
 * empty Sprite still answers its queries, with fallback values.
 */
#include "engine/ui/sprite.h"

#include "engine/ui/sprite_table.h"

namespace engine {

Sprite Sprite::find(std::string_view name) {
  return Sprite(SpriteTable::find(name));
}

const std::string& Sprite::name() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  return data_ != nullptr ? data_->name : kNone;
}

glm::vec2 Sprite::nativeSize() const {
  if (data_ == nullptr) return glm::vec2(0.0F);
  return {static_cast<float>(data_->width), static_cast<float>(data_->height)};
}

const SpriteData& Sprite::data() const {
  static const SpriteData kNone;
  return data_ != nullptr ? *data_ : kNone;
}

void FieldCodec<Sprite>::read(const Json& j, Sprite& v, ReadContext& ctx, const std::string& path) {
  if (j.is_null()) {
    v = Sprite();
    return;
  }
  if (!j.is_string()) {
    expectError(ctx, path, "a sprite name or null", j);
    return;
  }
  const std::string name = j.get<std::string>();
  Sprite found = Sprite::find(name);
  // On an error v keeps its earlier value. The table's own load error is added because a table
  // that could not be read may be why the name is unknown.
  if (!found) {
    std::string reason = "unknown sprite \"" + name + "\"";
    if (!SpriteTable::loadError().empty()) reason += " (" + SpriteTable::loadError() + ")";
    ctx.error(path, reason);
    return;
  }
  v = std::move(found);
}

Json FieldCodec<Sprite>::write(const Sprite& v) {
  return v ? Json(v.name()) : Json(nullptr);
}

}  // namespace engine
