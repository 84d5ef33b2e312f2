/*
 * Keeps the clip entries in one NamedTable, built on first use, which the lookups, additions and
 * stored samples all go through.
 */
#include "engine/audio/audio_clip_table.h"

#include "engine/serial/named_table.h"

namespace engine {
namespace {

NamedTable<AudioClipData>& table() {
  static NamedTable<AudioClipData> t("audio/clips.json", "clips", [](const AudioClipData& clip) -> std::string {
    // The negated test also refuses a NaN length, which `length <= 0` would let through.
    if (!(clip.length > 0.0F)) return "length: must be above 0";
    if (clip.frequency <= 0) return "frequency: must be above 0";
    return {};
  });
  return t;
}

}  // namespace

std::shared_ptr<const AudioClipData> AudioClipTable::find(std::string_view name) {
  return table().find(name);
}

void AudioClipTable::add(AudioClipData clip) {
  table().add(std::move(clip));
}

std::vector<std::shared_ptr<const AudioClipData>> AudioClipTable::all() {
  std::vector<std::shared_ptr<const AudioClipData>> out;
  for (const auto& [name, data] : table().entries()) out.push_back(data);
  return out;
}

bool AudioClipTable::setSamples(std::string_view name, std::vector<float> samples) {
  auto clip = table().find(name);
  if (!clip) return false;
  // Swaps in a new vector instead of overwriting the old one, so whoever still holds the previous
  // samples keeps an unchanged buffer.
  clip->samples = std::make_shared<std::vector<float>>(std::move(samples));
  return true;
}

const std::string& AudioClipTable::loadError() {
  return table().loadError();
}

void AudioClipTable::reload() {
  table().reload();
}

}  // namespace engine
