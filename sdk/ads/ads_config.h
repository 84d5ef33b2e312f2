#pragma once
// The SDK's own configuration file (assets/sdk/ads.json): the app key, the mediation managers with
// their ad unit ids, the simulated networks, fill rate, load delay, show length and retry delay
// (defaults, each overridable per format) and the error codes with their texts.
//
// The file is read strictly: an unknown key, a missing required key, a value of the wrong type or
// out of range makes the whole file invalid, reported with the file, the JSON path (or the line
// and column of text that is not JSON) and the reason; the SDK then runs on its built-in defaults.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/ad_type.h"
#include "sdk/ads/error_code.h"

namespace sdk::ads {

// How one ad format behaves in the simulation.
struct FormatSettings {
  double fillRate = 1.0;               // chance that a load finds an ad, 0..1
  double loadDelaySeconds = 0.0;       // from the start of a load to its outcome
  double showLengthSeconds = 0.0;      // a full-screen ad ends by itself after this long
  double closeableAfterSeconds = 0.0;  // the close control appears after this long
  double retryDelaySeconds = 10.0;     // a failed load is tried again after this long
};

// Frequency capping of interstitials, as mediation dashboards offer it. Absent from the file: no
// capping at all.
struct InterstitialCapping {
  // No interstitial until the player has won this many levels (the game reports its progress).
  int levelsWonBeforeFirst = 0;
  // At least this long, in real seconds, from one interstitial's opening to the next one's.
  double minIntervalSeconds = 0.0;
};

struct ManagerEntry {
  std::string id;
  std::array<std::string, 3> adUnits;  // indexed by AdType
  [[nodiscard]] const std::string& adUnit(AdType type) const { return adUnits.at(indexOf(type)); }
};

struct ErrorEntry {
  int code = 0;
  std::string name;
  std::string text;
};

class AdsConfig {
 public:
  // The error names the SDK itself raises; each must be present in the file.
  static constexpr std::string_view kNotInitialized = "notInitialized";
  static constexpr std::string_view kNoFill = "noFill";
  static constexpr std::string_view kNotReady = "notReady";
  static constexpr std::string_view kAlreadyShowing = "alreadyShowing";
  // Optional: the text of a capped request; without it a capped request reports "not ready".
  static constexpr std::string_view kCapped = "capped";

  // On failure returns nothing and sets `error` to "<source>: <json path>: <reason>".
  static std::optional<AdsConfig> parse(std::string_view text, std::string_view source, std::string& error);
  static std::optional<AdsConfig> load(const std::filesystem::path& file, std::string& error);
  // The SDK's own configuration, used when the file is there but damaged.
  [[nodiscard]] static AdsConfig defaults();

  std::string appKey;
  std::vector<ManagerEntry> managers;
  std::vector<std::string> networks;
  std::array<FormatSettings, 3> formats;  // indexed by AdType
  std::vector<ErrorEntry> errors;
  InterstitialCapping interstitialCapping;

  [[nodiscard]] const FormatSettings& format(AdType type) const { return formats.at(indexOf(type)); }
  // The error of a name the SDK raises (always present in a parsed file).
  [[nodiscard]] ErrorCode error(std::string_view name) const;
  // The error of a code; a code not in the file gets the text "Unknown error".
  [[nodiscard]] ErrorCode errorByCode(int code) const;
  [[nodiscard]] bool hasError(std::string_view name) const;
};

}  // namespace sdk::ads
