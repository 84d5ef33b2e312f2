#pragma once
// An AudioClip is a reference to an entry of the clip table, by value: copying it copies the
// reference, an empty clip means "none". Scene files name clips by string, and a name that the
// table does not hold is a load error (a mistyped sound name is found by --check-scenes, not by ear).
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip_data.h"
#include "engine/serial/fields.h"

namespace engine {

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}

  // The table's clip of this name, or an empty clip.
  [[nodiscard]] static AudioClip find(std::string_view name);

  [[nodiscard]] bool valid() const { return data_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // "" and 0 for an empty clip.
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] float length() const;
  [[nodiscard]] int frequency() const;
  [[nodiscard]] const AudioClipData* data() const { return data_.get(); }

  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  std::shared_ptr<const AudioClipData> data_;
};

// A clip field: its name, or null for none.
template <>
struct FieldCodec<AudioClip> {
  static void read(const Json& j, AudioClip& v, ReadContext& ctx, const std::string& path);
  static Json write(const AudioClip& v);
};

}  // namespace engine
