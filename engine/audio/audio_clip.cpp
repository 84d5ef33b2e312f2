#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_clip_table.h"

namespace engine {

AudioClip AudioClip::find(std::string_view name) {
  return AudioClip(AudioClipTable::find(name));
}

const std::string& AudioClip::name() const {
  static const std::string kNone;
  return data_ != nullptr ? data_->name : kNone;
}

float AudioClip::length() const {
  return data_ != nullptr ? data_->length : 0.0F;
}

int AudioClip::frequency() const {
  return data_ != nullptr ? data_->frequency : 0;
}

void FieldCodec<AudioClip>::read(const Json& j, AudioClip& v, ReadContext& ctx, const std::string& path) {
  if (j.is_null()) {
    v = AudioClip();
    return;
  }
  if (!j.is_string()) {
    expectError(ctx, path, "a clip name or null", j);
    return;
  }
  const std::string name = j.get<std::string>();
  AudioClip found = AudioClip::find(name);
  if (!found) {
    std::string reason = "unknown audio clip \"" + name + "\"";
    if (!AudioClipTable::loadError().empty()) reason += " (" + AudioClipTable::loadError() + ")";
    ctx.error(path, reason);
    return;
  }
  v = std::move(found);
}

Json FieldCodec<AudioClip>::write(const AudioClip& v) {
  return v ? Json(v.name()) : Json(nullptr);
}

}  // namespace engine
