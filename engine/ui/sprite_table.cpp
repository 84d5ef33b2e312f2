#include "engine/ui/sprite_table.h"

#include <algorithm>
#include <map>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/json_limits.h"

namespace engine {
namespace {

constexpr const char* kFile = "ui/sprites.json";

struct State {
  bool loaded = false;
  std::filesystem::path root;
  std::map<std::string, std::shared_ptr<const SpriteData>, std::less<>> sprites;
  std::string error;
};

State& state() {
  static State s;
  return s;
}

std::string readTable(std::map<std::string, std::shared_ptr<const SpriteData>, std::less<>>& out) {
  const FileContents file = readWholeFile(Assets::path(kFile));
  if (!file.ok()) return std::string(kFile) + ": " + (file.reason.empty() ? "not found" : file.reason);
  if (!jsonDepthWithin(file.bytes)) return std::string(kFile) + ": nested too deeply";
  const Json j = Json::parse(file.bytes, nullptr, false);
  if (j.is_discarded()) return std::string(kFile) + ": not valid JSON";
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
    return std::string(kFile) + ": sprites: expected an array";
  }
  std::string firstError;
  for (std::size_t i = 0; i < j["sprites"].size(); ++i) {
    SpriteData data;
    const auto errors = fromJson(j["sprites"][i], data, std::string(kFile) + ": sprites[" + std::to_string(i) + "]");
    if (!errors.empty()) {
      if (firstError.empty()) firstError = errors.front();
      continue;
    }
    if (data.name.empty()) {
      if (firstError.empty()) firstError = std::string(kFile) + ": sprites[" + std::to_string(i) + "]: name: empty";
      continue;
    }
    std::string key = data.name;
    out[key] = std::make_shared<const SpriteData>(std::move(data));
  }
  return firstError;
}

State& loadedState() {
  State& s = state();
  if (s.loaded && s.root == Assets::root()) return s;
  s.loaded = true;
  s.root = Assets::root();
  s.sprites.clear();
  s.error = readTable(s.sprites);
  if (!s.error.empty()) log::error("{}", s.error);
  return s;
}

}  // namespace

std::shared_ptr<const SpriteData> SpriteTable::find(std::string_view name) {
  State& s = loadedState();
  auto it = s.sprites.find(name);
  return it != s.sprites.end() ? it->second : nullptr;
}

void SpriteTable::add(SpriteData sprite) {
  State& s = loadedState();
  std::string name = sprite.name;
  s.sprites[name] = std::make_shared<const SpriteData>(std::move(sprite));
}

std::vector<std::string> SpriteTable::names() {
  std::vector<std::string> out;
  for (const auto& [name, data] : loadedState().sprites) out.push_back(name);
  return out;
}

const std::string& SpriteTable::loadError() { return loadedState().error; }

void SpriteTable::reload() { state().loaded = false; }

}  // namespace engine
