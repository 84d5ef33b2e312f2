#include "engine/audio/audio_clip_table.h"

#include <map>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/json_limits.h"

namespace engine {
namespace {

constexpr const char* kFile = "audio/clips.json";

using Table = std::map<std::string, std::shared_ptr<AudioClipData>, std::less<>>;

struct State {
  bool loaded = false;
  std::filesystem::path root;
  Table clips;
  std::string error;
};

State& state() {
  static State s;
  return s;
}

std::string readTable(Table& out) {
  const FileContents file = readWholeFile(Assets::path(kFile));
  if (!file.ok()) return std::string(kFile) + ": " + (file.reason.empty() ? "not found" : file.reason);
  if (!jsonDepthWithin(file.bytes)) return std::string(kFile) + ": nested too deeply";
  const Json j = Json::parse(file.bytes, nullptr, false);
  if (j.is_discarded()) return std::string(kFile) + ": not valid JSON";
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) return std::string(kFile) + ": clips: expected an array";
  std::string firstError;
  for (std::size_t i = 0; i < j["clips"].size(); ++i) {
    const std::string at = std::string(kFile) + ": clips[" + std::to_string(i) + "]";
    AudioClipData data;
    const auto errors = fromJson(j["clips"][i], data, at);
    std::string why = errors.empty() ? std::string() : errors.front();
    if (why.empty() && data.name.empty()) why = at + ": name: empty";
    if (why.empty() && !(data.length > 0.0F)) why = at + ": length: must be above 0";
    if (why.empty() && data.frequency <= 0) why = at + ": frequency: must be above 0";
    if (!why.empty()) {
      if (firstError.empty()) firstError = why;
      continue;
    }
    std::string key = data.name;
    out[key] = std::make_shared<AudioClipData>(std::move(data));
  }
  return firstError;
}

State& loadedState() {
  State& s = state();
  if (s.loaded && s.root == Assets::root()) return s;
  s.loaded = true;
  s.root = Assets::root();
  s.clips.clear();
  s.error = readTable(s.clips);
  if (!s.error.empty()) log::error("{}", s.error);
  return s;
}

}  // namespace

std::shared_ptr<const AudioClipData> AudioClipTable::find(std::string_view name) {
  State& s = loadedState();
  auto it = s.clips.find(name);
  return it != s.clips.end() ? it->second : nullptr;
}

void AudioClipTable::add(AudioClipData clip) {
  State& s = loadedState();
  std::string name = clip.name;
  s.clips[name] = std::make_shared<AudioClipData>(std::move(clip));
}

std::vector<std::shared_ptr<const AudioClipData>> AudioClipTable::all() {
  std::vector<std::shared_ptr<const AudioClipData>> out;
  for (const auto& [name, data] : loadedState().clips) out.push_back(data);
  return out;
}

bool AudioClipTable::setSamples(std::string_view name, std::vector<float> samples) {
  State& s = loadedState();
  auto it = s.clips.find(name);
  if (it == s.clips.end()) return false;
  it->second->samples = std::make_shared<std::vector<float>>(std::move(samples));
  return true;
}

const std::string& AudioClipTable::loadError() { return loadedState().error; }

void AudioClipTable::reload() { state().loaded = false; }

}  // namespace engine
