/*
 * Turns configuration text into a checked AdsConfig. load reads a file and hands its text to
 * parse, which reads the JSON and lets parseRoot walk the tree section by section. The helpers
 * throw ConfigError at the first problem they meet, and parse turns that into the caller's error
 * string, so a caller gets a whole configuration or none. The built-in defaults take the same
 * path. The finished object answers error lookups by a linear search of its list.
 */
#include "sdk/ads/ads_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/serial/json_read.h"

namespace sdk::ads {
namespace {

using json = engine::Json;

// What the SDK falls back to when its file is damaged: one house manager, ads that always fill,
// and the error table the SDK itself needs.
constexpr std::string_view kDefaultConfig = R"({
  "appKey": "default",
  "managers": [{"id": "default", "adUnits": {"banner": "banner", "interstitial": "interstitial", "rewarded": "rewarded"}}],
  "networks": ["house"],
  "fillRate": 1.0,
  "loadDelaySeconds": 1.5,
  "showLengthSeconds": 5,
  "closeableAfterSeconds": 3,
  "retryDelaySeconds": 15,
  "formats": {"rewarded": {"loadDelaySeconds": 2, "showLengthSeconds": 15, "closeableAfterSeconds": 0}},
  "interstitialCapping": {"levelsWonBeforeFirst": 1, "minIntervalSeconds": 45},
  "errors": [
    {"code": 501, "name": "notInitialized", "text": "The ad SDK is not initialised"},
    {"code": 502, "name": "noFill", "text": "No ad available for this request"},
    {"code": 503, "name": "notReady", "text": "No ad is loaded for this format yet"},
    {"code": 504, "name": "alreadyShowing", "text": "Another full-screen ad is showing"},
    {"code": 505, "name": "capped", "text": "No interstitial now: held back by frequency capping"}
  ]
})";

// Carries the JSON path and the reason from any depth of the helpers up to parse, which catches
// it. It does not derive from std::exception, so a new caller of these helpers needs its own catch
// for this type.
struct ConfigError {
  std::string path;
  std::string reason;
};

// Appends one step to a JSON path: "/managers/0" and "id" give "/managers/0/id". The root's path
// is the empty string, so its keys come out as "/appKey" and not "//appKey".
std::string child(const std::string& path, std::string_view key) {
  return fmt::format("{}/{}", path, key);
}
std::string child(const std::string& path, std::size_t index) {
  return fmt::format("{}/{}", path, index);
}

// Runs before keys are listed or looked up, since those steps take the value to be an object. The
// root's empty path is reported as "/".
void requireObject(const json& j, const std::string& path) {
  if (!j.is_object()) throw ConfigError{path.empty() ? "/" : path, "expected an object"};
}

// Rejects keys that are not in `allowed`: a mistyped key must not silently fall back to a default.
void rejectUnknownKeys(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
      throw ConfigError{child(path, key), "unknown key"};
    }
  }
}

// The returned reference points into `j`, so it is valid only while the parsed tree lives.
const json& requireKey(const json& j, const std::string& path, std::string_view key) {
  auto it = j.find(std::string(key));
  if (it == j.end()) throw ConfigError{child(path, key), "missing"};
  return *it;
}

// An empty string counts as an error here, so ids, ad units and error texts taken from a file are
// never blank.
std::string readText(const json& j, const std::string& path) {
  if (!j.is_string()) throw ConfigError{path, "expected a string"};
  auto text = j.get<std::string>();
  if (text.empty()) throw ConfigError{path, "must not be empty"};
  return text;
}

// Both bounds are allowed values unless `minExclusive` is set, which shuts out `min` itself: 0
// passes for a load delay but not for a show length. Infinities and NaN are refused even where
// there is no upper bound.
double readNumber(const json& j, const std::string& path, double min, double max, bool minExclusive = false) {
  if (!j.is_number()) throw ConfigError{path, "expected a number"};
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < min || v > max || (minExclusive && v == min)) {
    // With an infinite `max` the message names only the lower bound. The "between" form does not
    // mention an exclusive minimum; no present caller combines one with a finite maximum.
    const std::string range = std::isinf(max) ? fmt::format("{} {}", minExclusive ? "above" : "at least", min)
                                              : fmt::format("between {} and {}", min, max);
    throw ConfigError{path, fmt::format("expected a number {}", range)};
  }
  return v;
}

// Infinity as the upper bound: no finite value exceeds it, and readNumber recognises it by
// std::isinf when it words the message.
constexpr double kUnbounded = HUGE_VAL;

// Reads the format keys present in `j` over `settings`; `requireAll` for the top-level defaults.
void readFormat(const json& j, const std::string& path, FormatSettings& settings, bool requireAll) {
  struct Key {
    std::string_view name;
    double FormatSettings::*field;
    double min;
    double max;
    bool minExclusive;
    bool required;
  };
  // One row per key: name, target field, minimum, maximum, whether the minimum is excluded,
  // whether the top level must have it. closeableAfterSeconds is the one optional key; left out at
  // the top level, it keeps the struct's 0. A new key also has to be added to both
  // rejectUnknownKeys lists in parseRoot, or it is refused before this table is read.
  const Key keys[] = {
      {"fillRate", &FormatSettings::fillRate, 0.0, 1.0, false, true},
      {"loadDelaySeconds", &FormatSettings::loadDelaySeconds, 0.0, kUnbounded, false, true},
      {"showLengthSeconds", &FormatSettings::showLengthSeconds, 0.0, kUnbounded, true, true},
      {"closeableAfterSeconds", &FormatSettings::closeableAfterSeconds, 0.0, kUnbounded, false, false},
      // Zero would retry a failing load every frame.
      {"retryDelaySeconds", &FormatSettings::retryDelaySeconds, 0.0, kUnbounded, true, true},
  };
  for (const Key& k : keys) {
    auto it = j.find(std::string(k.name));
    if (it == j.end()) {
      if (requireAll && k.required) throw ConfigError{child(path, k.name), "missing"};
      // An absent key leaves the value already in `settings`, which is how a format inherits the
      // top-level defaults.
      continue;
    }
    settings.*k.field = readNumber(*it, child(path, k.name), k.min, k.max, k.minExclusive);
  }
}

// Sections are checked in the order written here, so a file with several mistakes reports just the
// first one reached. Any throw discards the half-filled `config`.
AdsConfig parseRoot(const json& root) {
  AdsConfig config;
  const std::string top;
  requireObject(root, top);
  rejectUnknownKeys(root, top,
                    {"appKey", "managers", "networks", "fillRate", "loadDelaySeconds", "showLengthSeconds",
                     "closeableAfterSeconds", "retryDelaySeconds", "formats", "errors", "interstitialCapping"});

  config.appKey = readText(requireKey(root, top, "appKey"), "/appKey");

  const json& managers = requireKey(root, top, "managers");
  if (!managers.is_array() || managers.empty()) throw ConfigError{"/managers", "expected a non-empty array"};
  std::set<std::string> ids;
  for (std::size_t i = 0; i < managers.size(); ++i) {
    const std::string path = child("/managers", i);
    const json& m = managers[i];
    requireObject(m, path);
    rejectUnknownKeys(m, path, {"id", "adUnits"});
    ManagerEntry entry;
    entry.id = readText(requireKey(m, path, "id"), child(path, "id"));
    // insert reports false in `second` when the id is already in the set, so the later of two
    // equal ids is the one named in the error.
    if (!ids.insert(entry.id).second) throw ConfigError{child(path, "id"), "manager id used twice"};
    const std::string unitsPath = child(path, "adUnits");
    const json& units = requireKey(m, path, "adUnits");
    requireObject(units, unitsPath);
    rejectUnknownKeys(units, unitsPath, {"banner", "interstitial", "rewarded"});
    // Every manager must name a unit for all three formats. The slot is the enum's numeric value,
    // so kAllAdTypes, the key names and the array size have to change together.
    for (AdType type : kAllAdTypes) {
      entry.adUnits.at(indexOf(type)) =
          readText(requireKey(units, unitsPath, toString(type)), child(unitsPath, toString(type)));
    }
    config.managers.push_back(std::move(entry));
  }

  if (auto it = root.find("networks"); it != root.end()) {
    if (!it->is_array() || it->empty()) throw ConfigError{"/networks", "expected a non-empty array"};
    for (std::size_t i = 0; i < it->size(); ++i) config.networks.push_back(readText((*it)[i], child("/networks", i)));
  } else {
    // Leaving the key out gives one network, while an empty array was refused above; a parsed
    // configuration therefore has at least one network to pick from.
    config.networks = {"house"};
  }

  FormatSettings defaults;
  readFormat(root, top, defaults, true);
  // Every format starts as a copy of the top-level settings and is then overridden in place, so
  // this fill must come first. In the built-in text the top level has a load delay of 1.5 and a
  // show length of 5; rewarded ends with 2 and 15 but keeps the fill rate of 1.0.
  config.formats.fill(defaults);
  if (auto it = root.find("formats"); it != root.end()) {
    requireObject(*it, "/formats");
    rejectUnknownKeys(*it, "/formats", {"banner", "interstitial", "rewarded"});
    for (AdType type : kAllAdTypes) {
      auto f = it->find(std::string(toString(type)));
      if (f == it->end()) continue;
      const std::string path = child("/formats", toString(type));
      requireObject(*f, path);
      rejectUnknownKeys(
          *f, path,
          {"fillRate", "loadDelaySeconds", "showLengthSeconds", "closeableAfterSeconds", "retryDelaySeconds"});
      // false: a format may give any subset of the keys, even none.
      readFormat(*f, path, config.formats.at(indexOf(type)), false);
    }
  }

  // Both the section and each of its keys are optional; what is left out stays at 0, which sets no
  // limit.
  if (auto it = root.find("interstitialCapping"); it != root.end()) {
    const std::string path = "/interstitialCapping";
    requireObject(*it, path);
    rejectUnknownKeys(*it, path, {"levelsWonBeforeFirst", "minIntervalSeconds"});
    if (auto l = it->find("levelsWonBeforeFirst"); l != it->end()) {
      const std::string lPath = child(path, "levelsWonBeforeFirst");
      if (!l->is_number_integer()) throw ConfigError{lPath, "expected an integer"};
      const auto value = l->get<long long>();
      if (value < 0 || value > 10000) throw ConfigError{lPath, "expected an integer between 0 and 10000"};
      config.interstitialCapping.levelsWonBeforeFirst = static_cast<int>(value);
    }
    if (auto m = it->find("minIntervalSeconds"); m != it->end()) {
      config.interstitialCapping.minIntervalSeconds = readNumber(*m, child(path, "minIntervalSeconds"), 0.0, 86400.0);
    }
  }

  const json& errors = requireKey(root, top, "errors");
  if (!errors.is_array()) throw ConfigError{"/errors", "expected an array"};
  std::set<int> codes;
  std::set<std::string> names;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const std::string path = child("/errors", i);
    const json& e = errors[i];
    requireObject(e, path);
    rejectUnknownKeys(e, path, {"code", "name", "text"});
    ErrorEntry entry;
    const json& code = requireKey(e, path, "code");
    if (!code.is_number_integer()) throw ConfigError{child(path, "code"), "expected an integer"};
    // Read wide and range-checked before the cast to int, so 4294967297 is refused instead of
    // being narrowed to 1.
    const auto value = code.get<long long>();
    // 0 is kept free: it means "no error" to callers that compare codes.
    if (value == 0 || value < INT32_MIN || value > INT32_MAX) {
      throw ConfigError{child(path, "code"), "expected a non-zero 32-bit integer"};
    }
    entry.code = static_cast<int>(value);
    entry.name = readText(requireKey(e, path, "name"), child(path, "name"));
    entry.text = readText(requireKey(e, path, "text"), child(path, "text"));
    // Unique codes and names let errorByCode and error stop at their first match.
    if (!codes.insert(entry.code).second) throw ConfigError{child(path, "code"), "error code used twice"};
    if (!names.insert(entry.name).second) throw ConfigError{child(path, "name"), "error name used twice"};
    config.errors.push_back(std::move(entry));
  }
  // Guarantees that error() finds these four names in a parsed configuration. kCapped is left out
  // because it is optional; hasError tells whether it is there.
  for (std::string_view required :
       {AdsConfig::kNotInitialized, AdsConfig::kNoFill, AdsConfig::kNotReady, AdsConfig::kAlreadyShowing}) {
    if (!names.contains(std::string(required))) {
      throw ConfigError{"/errors", fmt::format("no error named \"{}\"", required)};
    }
  }
  return config;
}

}  // namespace

// Text that is not JSON fails with the reader's own message; a wrong structure fails with a path,
// as in "ads.json: /managers/0/id: missing". `error` is written only on failure, so judge success
// by the returned optional. Only ConfigError is caught here.
std::optional<AdsConfig> AdsConfig::parse(std::string_view text, std::string_view source, std::string& error) {
  const engine::JsonRead root = engine::readJsonText(text);
  if (!root.ok()) {
    error = fmt::format("{}: {}", source, root.error());
    return std::nullopt;
  }
  try {
    return parseRoot(root.value);
  } catch (const ConfigError& e) {
    error = fmt::format("{}: {}: {}", source, e.path, e.reason);
    return std::nullopt;
  }
}

// The built-in text must pass the same strict checks, so a new required key has to be added there
// too. If it failed, the result would be an empty AdsConfig with no managers or errors, and the
// message would be dropped.
AdsConfig AdsConfig::defaults() {
  std::string error;
  std::optional<AdsConfig> config = parse(kDefaultConfig, "built-in defaults", error);
  return config ? *config : AdsConfig{};
}

// Reads the whole file into memory, in binary mode so that the bytes reach the parser unchanged.
// The path doubles as the source name in messages.
std::optional<AdsConfig> AdsConfig::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string(), error);
}

ErrorCode AdsConfig::error(std::string_view name) const {
  for (const auto& e : errors) {
    if (e.name == name) return {e.code, e.text};
  }
  // An unknown name still yields a usable error, with code -1 and the name in its text.
  return {-1, fmt::format("Unknown error ({})", name)};
}

bool AdsConfig::hasError(std::string_view name) const {
  return std::any_of(errors.begin(), errors.end(), [name](const ErrorEntry& e) { return e.name == name; });
}

ErrorCode AdsConfig::errorByCode(int code) const {
  for (const auto& e : errors) {
    if (e.code == code) return {e.code, e.text};
  }
  // Keeps the number that was asked for, so a log line still shows it.
  return {code, "Unknown error"};
}

}  // namespace sdk::ads
