#pragma once
// The clips the scenes may name, read from assets/audio/clips.json on first use:
//   {"clips": [{"name": "click", "length": 0.06, "wave": "Square", "tone": 1200, "toneEnd": 900}, ...]}
// The table follows the assets folder (read again after Assets::setRoot). Code and tests may add
// entries; the audio backend fills their samples.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_data.h"

namespace engine {

class AudioClipTable {
 public:
  [[nodiscard]] static std::shared_ptr<const AudioClipData> find(std::string_view name);
  static void add(AudioClipData clip);
  [[nodiscard]] static std::vector<std::shared_ptr<const AudioClipData>> all();
  // Stores PCM for a clip (the backend renders each clip once); false for an unknown name.
  static bool setSamples(std::string_view name, std::vector<float> samples);
  // The reason the table file could not be read, or "".
  [[nodiscard]] static const std::string& loadError();
  static void reload();
};

}  // namespace engine
