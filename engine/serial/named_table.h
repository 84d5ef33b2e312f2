#pragma once
// A table of named records read from one JSON file of the assets folder, {"<key>": [record, ...]},
// each record read through its fields(). It loads on first use and again when the assets folder
// changes. A broken file or record never stops the game: records that fail are skipped, and the
// first error (file, place, reason) is kept and logged once per load.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/serial/atomic_file.h"
#include "engine/serial/fields.h"
#include "engine/serial/json_read.h"

namespace engine {

template <class Data>
class NamedTable {
 public:
  using Map = std::map<std::string, std::shared_ptr<Data>, std::less<>>;
  // A record's own rules beyond its fields' types: "" when it is fine, else the reason.
  using Check = std::function<std::string(const Data&)>;

  NamedTable(std::string file, std::string key, Check check = {})
      : file_(std::move(file)), key_(std::move(key)), check_(std::move(check)) {}

  [[nodiscard]] const Map& entries() { return loaded().entries; }
  [[nodiscard]] std::shared_ptr<Data> find(std::string_view name) {
    const Map& m = entries();
    auto it = m.find(name);
    return it != m.end() ? it->second : nullptr;
  }
  void add(Data data) {
    std::string name = data.name;
    loaded().entries[name] = std::make_shared<Data>(std::move(data));
  }
  [[nodiscard]] const std::string& loadError() { return loaded().error; }
  void reload() { state_.loaded = false; }

 private:
  struct State {
    bool loaded = false;
    std::filesystem::path root;
    Map entries;
    std::string error;
  };

  State& loaded() {
    if (state_.loaded && state_.root == Assets::root()) return state_;
    state_.loaded = true;
    state_.root = Assets::root();
    state_.entries.clear();
    state_.error = read(state_.entries);
    if (!state_.error.empty()) log::error("{}", state_.error);
    return state_;
  }

  std::string read(Map& out) const {
    const FileContents file = readWholeFile(Assets::path(file_));
    if (!file.ok()) return file_ + ": " + (file.reason.empty() ? "not found" : file.reason);
    const JsonRead parsed = readJsonText(file.bytes);
    if (!parsed.ok()) return file_ + ": " + parsed.error();
    const Json& j = parsed.value;
    if (!j.is_object() || !j.contains(key_) || !j[key_].is_array()) return file_ + ": " + key_ + ": expected an array";
    std::string firstError;
    for (std::size_t i = 0; i < j[key_].size(); ++i) {
      const std::string at = file_ + ": " + key_ + "[" + std::to_string(i) + "]";
      Data data;
      const auto errors = fromJson(j[key_][i], data, at);
      std::string why = errors.empty() ? std::string() : errors.front();
      if (why.empty() && data.name.empty()) why = at + ": name: empty";
      if (why.empty() && check_) {
        if (std::string rule = check_(data); !rule.empty()) why = at + ": " + rule;
      }
      if (!why.empty()) {
        if (firstError.empty()) firstError = why;
        continue;
      }
      std::string name = data.name;
      out[name] = std::make_shared<Data>(std::move(data));
    }
    return firstError;
  }

  std::string file_;
  std::string key_;
  Check check_;
  State state_;
};

}  // namespace engine
