#pragma once
// A Sprite is a reference to an entry of the sprite table, by value: copying it copies the
// reference, an empty Sprite means "none". Scene files name sprites by string; a name that the
// table does not hold is a load error, so a typo never turns into a silent blank image.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/serial/fields.h"
#include "engine/ui/sprite_data.h"

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}

  // The table's sprite of this name, or an empty Sprite.
  [[nodiscard]] static Sprite find(std::string_view name);

  [[nodiscard]] bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // "" for an empty Sprite.
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] glm::vec2 nativeSize() const;
  // Empty sprites give the defaults of SpriteData.
  [[nodiscard]] const SpriteData& data() const;

  friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

 private:
  std::shared_ptr<const SpriteData> data_;
};

// A sprite field: its name, or null for none.
template <>
struct FieldCodec<Sprite> {
  static void read(const Json& j, Sprite& v, ReadContext& ctx, const std::string& path);
  static Json write(const Sprite& v);
};

}  // namespace engine
