/*
 * Supplies the ad tests with one valid configuration, as a JSON value to edit and as text to
 * parse. The text is dumped from the value, so the two cannot drift apart.
 */
#pragma once
// A small ad configuration with round numbers, so that the tests can count seconds.
#include <string>

#include <nlohmann/json.hpp>

namespace sdk::ads::test {

// Parsed anew on each call, so a caller may edit its copy freely. Tests address managers and
// errors by position, so keep their order.
inline nlohmann::json testConfigJson() {
  return nlohmann::json::parse(R"({
    "appKey": "test-app",
    "managers": [
      {"id": "first", "adUnits": {"banner": "b-1", "interstitial": "i-1", "rewarded": "r-1"}},
      {"id": "second", "adUnits": {"banner": "b-2", "interstitial": "i-2", "rewarded": "r-2"}}
    ],
    "networks": ["house"],
    "fillRate": 1.0,
    "loadDelaySeconds": 1.0,
    "showLengthSeconds": 5,
    "closeableAfterSeconds": 2,
    "retryDelaySeconds": 3,
    "formats": {
      "banner": {"loadDelaySeconds": 0.5},
      "rewarded": {"showLengthSeconds": 10, "closeableAfterSeconds": 0}
    },
    "errors": [
      {"code": 501, "name": "notInitialized", "text": "not initialised"},
      {"code": 502, "name": "noFill", "text": "no fill"},
      {"code": 503, "name": "notReady", "text": "not ready"},
      {"code": 504, "name": "alreadyShowing", "text": "already showing"},
      {"code": 520, "name": "network", "text": "network error"},
      {"code": 531, "name": "renderFailed", "text": "render failed"}
    ]
  })");
}

// Compact, without spaces; a test searches it for an exact piece.
inline std::string testConfigText() {
  return testConfigJson().dump();
}

}  // namespace sdk::ads::test
