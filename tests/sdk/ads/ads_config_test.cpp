/*
 * Checks how the ad configuration is read and what the SDK does when it cannot be used. The first
 * tests mostly hand text straight to the parser: good text yields values, broken text yields no
 * configuration and an error naming the place and the reason. The builder tests go through real
 * files in a directory of their own and through the static settings. They keep two kinds of
 * failure apart: an absent file or a bad manager index leaves the manager uninitialised, while a
 * damaged file is replaced by the built-in defaults and the manager works.
 */
#include "sdk/ads/ads_config.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ads_test_config.h"
#include "engine/core/log.h"
#include "sdk/ads/manager_builder.h"
#include "sdk/ads/settings.h"

namespace sdk::ads {
namespace {

using nlohmann::json;

// A format's own value wins over the global one, and whatever it leaves out falls back.
// Interstitial has no block of its own and so gets the global show length of 5, while rewarded
// overrides it with 10.
TEST(AdsConfig, ReadsDefaultsAndPerFormatOverrides) {
  std::string error;
  auto config = AdsConfig::parse(test::testConfigText(), "test.json", error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->appKey, "test-app");
  ASSERT_EQ(config->managers.size(), 2U);
  EXPECT_EQ(config->managers[1].adUnit(AdType::Rewarded), "r-2");
  EXPECT_DOUBLE_EQ(config->format(AdType::Interstitial).showLengthSeconds, 5.0);
  EXPECT_DOUBLE_EQ(config->format(AdType::Rewarded).showLengthSeconds, 10.0);
  // Zero is a real override, not "unset": the global value is 2.
  EXPECT_DOUBLE_EQ(config->format(AdType::Rewarded).closeableAfterSeconds, 0.0);
  EXPECT_DOUBLE_EQ(config->format(AdType::Rewarded).loadDelaySeconds, 1.0);  // not overridden
  EXPECT_DOUBLE_EQ(config->format(AdType::Banner).loadDelaySeconds, 0.5);
  EXPECT_EQ(config->errorByCode(520).message(), "network error");
  // Code 777 is not in the table. The lookup still returns a usable error with a stock text, so
  // callers need no check for a missing entry.
  EXPECT_EQ(config->errorByCode(777).message(), "Unknown error");
  EXPECT_EQ(config->error(AdsConfig::kNoFill).value(), 502);
}

// Reads the asset from the source tree and pins no values, so the shipped settings can be tuned
// without touching this test.
TEST(AdsConfig, ShippedFileIsValid) {
  std::string error;
  auto config = AdsConfig::load(std::filesystem::path(DRIVETIME_SOURCE_ASSETS) / "sdk" / "ads.json", error);
  ASSERT_TRUE(config) << error;
  EXPECT_FALSE(config->managers.empty());
}

// One way to break a valid configuration. The edit should break a single rule, so that the
// reported error can be matched to it.
struct BrokenCase {
  const char* name;
  std::function<void(json&)> edit;
  const char* expected;  // part of the error: the JSON path and the reason
};

TEST(AdsConfig, RejectsBrokenFilesWithPathAndReason) {
  // Several rows depend on the order in the shared configuration: setting the second error's code
  // to 501 collides with the first, and erasing entry 1 removes "noFill", which must exist by
  // name. The capping block is absent there, so those edits create it with just the one key. A
  // load delay may be 0, but a show length or a retry delay may not.
  const BrokenCase cases[] = {
      {"unknown key", [](json& j) { j["fillrate"] = 1; }, "test.json: /fillrate: unknown key"},
      {"missing app key", [](json& j) { j.erase("appKey"); }, "/appKey: missing"},
      {"empty app key", [](json& j) { j["appKey"] = ""; }, "/appKey: must not be empty"},
      {"no managers", [](json& j) { j["managers"] = json::array(); }, "/managers: expected a non-empty array"},
      {"manager without ad unit", [](json& j) { j["managers"][0]["adUnits"].erase("rewarded"); },
       "/managers/0/adUnits/rewarded: missing"},
      {"manager id twice", [](json& j) { j["managers"][1]["id"] = "first"; }, "/managers/1/id: manager id used twice"},
      {"fill rate as text", [](json& j) { j["fillRate"] = "0.5"; }, "/fillRate: expected a number"},
      {"fill rate above 1", [](json& j) { j["fillRate"] = 1.5; }, "/fillRate: expected a number between 0 and 1"},
      {"negative load delay", [](json& j) { j["formats"]["banner"]["loadDelaySeconds"] = -1; },
       "/formats/banner/loadDelaySeconds: expected a number at least 0"},
      {"zero show length", [](json& j) { j["showLengthSeconds"] = 0; },
       "/showLengthSeconds: expected a number above 0"},
      {"zero retry delay", [](json& j) { j["formats"]["rewarded"]["retryDelaySeconds"] = 0; },
       "/formats/rewarded/retryDelaySeconds: expected a number above 0"},
      {"unknown format", [](json& j) { j["formats"]["video"] = json::object(); }, "/formats/video: unknown key"},
      {"unknown format key", [](json& j) { j["formats"]["banner"]["showLength"] = 1; },
       "/formats/banner/showLength: unknown key"},
      {"error code as text", [](json& j) { j["errors"][0]["code"] = "501"; }, "/errors/0/code: expected an integer"},
      {"error code zero", [](json& j) { j["errors"][0]["code"] = 0; }, "/errors/0/code: expected a non-zero"},
      {"error code twice", [](json& j) { j["errors"][1]["code"] = 501; }, "/errors/1/code: error code used twice"},
      {"required error missing", [](json& j) { j["errors"].erase(1); }, "/errors: no error named \"noFill\""},
      {"root not an object", [](json& j) { j = json::array(); }, "/: expected an object"},
      {"capping not an object", [](json& j) { j["interstitialCapping"] = 3; },
       "/interstitialCapping: expected an object"},
      {"capping levels negative", [](json& j) { j["interstitialCapping"]["levelsWonBeforeFirst"] = -1; },
       "/interstitialCapping/levelsWonBeforeFirst: expected an integer between 0 and 10000"},
      {"capping interval as text", [](json& j) { j["interstitialCapping"]["minIntervalSeconds"] = "60"; },
       "/interstitialCapping/minIntervalSeconds: expected a number"},
      {"capping unknown key", [](json& j) { j["interstitialCapping"]["everySeconds"] = 1; },
       "/interstitialCapping/everySeconds: unknown key"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each row; otherwise the damage would pile up and a later row could fail for
    // an earlier reason.
    json j = test::testConfigJson();
    c.edit(j);
    std::string error;
    EXPECT_FALSE(AdsConfig::parse(j.dump(), "test.json", error)) << c.name;
    // A substring match, so most rows can leave out the file name that the first one checks at the
    // head of the message.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
}

TEST(AdsConfig, RejectsTextThatIsNotJson) {
  std::string error;
  // The text breaks off where the value should follow, as in a file cut short.
  EXPECT_FALSE(AdsConfig::parse("{\"appKey\": ", "test.json", error));
  EXPECT_NE(error.find("test.json: not valid JSON"), std::string::npos) << error;
}

// Gives each test an empty directory and default settings. The settings are static, so they are
// reset on both sides of a test to keep a configured path from leaking into another.
class ManagerBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so that tests run in parallel do not delete each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("drivetime-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left behind.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Settings::reset();
  }
  void TearDown() override {
    Settings::reset();
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned. A second call in the same test overwrites the first file.
  std::filesystem::path write(const std::string& text) {
    auto file = dir_ / "ads.json";
    std::ofstream(file) << text;
    return file;
  }
  std::filesystem::path dir_;
};

TEST_F(ManagerBuilderTest, BuildsTheSelectedManager) {
  // Here the path reaches the builder through the settings; the tests below pass it with
  // configFile() instead. Index 1 counts from zero and picks "second".
  Settings::setConfigFile(write(test::testConfigText()));
  auto manager = ManagerBuilder{}.selectManagerIdByIndex(1).build();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->managerId(), "second");
  EXPECT_TRUE(manager->initialize());
  EXPECT_TRUE(manager->isInitialized());
}

// A missing file or a bad index: logged once as an error, the manager stays uninitialised and
// every request is answered with the "not initialised" failure, never a crash.
TEST_F(ManagerBuilderTest, BadConfigurationLeavesTheManagerUninitialised) {
  struct Case {
    const char* name;
    // A function, so that a row's file is written when its turn comes and not while the table is
    // built.
    std::function<std::filesystem::path()> file;
    std::size_t index;
    const char* logged;
  };
  const Case cases[] = {
      {"missing file", [this] { return dir_ / "absent.json"; }, 0, "cannot be read"},
      {"index past the managers", [this] { return write(test::testConfigText()); }, 2,
       "no mediation manager at index 2"},
  };
  for (const auto& c : cases) {
    engine::log::Capture log;
    // The builder returns a manager even when it cannot configure it, so callers may subscribe and
    // make requests without a null check.
    auto manager = ManagerBuilder{}.configFile(c.file()).selectManagerIdByIndex(c.index).build();
    ASSERT_TRUE(manager) << c.name;
    EXPECT_FALSE(manager->initialize()) << c.name;
    EXPECT_FALSE(manager->isInitialized()) << c.name;
    const auto errors = log.texts(engine::log::Level::Error);
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors.front().find(c.logged), std::string::npos) << c.name << ": " << errors.front();

    std::vector<std::string> failures;
    manager->onInterstitialFailedToShow.subscribe([&](const std::string& text) { failures.push_back(text); });
    manager->show(AdType::Interstitial);
    // Requests are answered through the event queue, which update() delivers. Both rows expect
    // code -1, although the second row's file is readable and has its own "notInitialized" entry
    // with code 501.
    manager->update(1.0);
    EXPECT_EQ(failures, std::vector<std::string>{"The ad SDK is not initialised (code -1)"}) << c.name;
    auto banner = manager->getBannerView(BannerSize::Standard);
    banner->show();
    // Ten seconds is far beyond the 0.5 s banner load delay of the test configuration, so the
    // banner is not merely late.
    manager->update(10.0);
    EXPECT_FALSE(banner->isVisible()) << c.name;
  }
}

// A file that is there but damaged (not JSON, a number beyond a double's range, nested too deep, a
// value out of range) is an error with its place, and the SDK runs on its built-in defaults.
TEST_F(ManagerBuilderTest, ADamagedFileIsAnErrorWithItsPlaceAndTheDefaultsStandIn) {
  struct Case {
    const char* name;
    std::string text;
    const char* logged;
  };
  nlohmann::json outOfRange = test::testConfigJson();
  outOfRange["fillRate"] = 3;
  std::string huge = test::testConfigText();
  // Done on the text because a JSON number value cannot hold 1e999. The search relies on the
  // compact form of dump(), without spaces; if the fill rate in the shared configuration changes,
  // nothing is found and replace() throws.
  huge.replace(huge.find("\"fillRate\":1.0"), std::string("\"fillRate\":1.0").size(), "\"fillRate\":1e999");
  // The nesting row opens 100 arrays against a limit of 64, so the error points at the 65th
  // bracket, column 65.
  const Case cases[] = {
      {"not JSON", "{ not json", "not valid JSON: syntax error while parsing object key"},
      {"number beyond a double", huge, "number overflow"},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'),
       "nested deeper than 64 levels (line 1, column 65)"},
      {"value out of range", outOfRange.dump(), "/fillRate: expected a number between 0 and 1"},
  };
  for (const auto& c : cases) {
    engine::log::Capture log;
    auto manager = ManagerBuilder{}.configFile(write(c.text)).build();
    ASSERT_TRUE(manager) << c.name;
    // Taken before initialize(), which shows that build() itself reads the file and reports the
    // damage.
    const auto errors = log.texts(engine::log::Level::Error);
    ASSERT_EQ(errors.size(), 1U) << c.name;
    EXPECT_NE(errors.front().find(c.logged), std::string::npos) << c.name << ": " << errors.front();
    EXPECT_NE(errors.front().find("using the built-in defaults"), std::string::npos) << c.name;
    // The opposite of the test above: after a damaged file the manager does initialise, under the
    // built-in id "default", and 2.5 s is enough for its rewarded ad to load.
    EXPECT_TRUE(manager->initialize()) << c.name;
    EXPECT_EQ(manager->managerId(), "default") << c.name;
    manager->update(2.5);
    EXPECT_TRUE(manager->isReady(AdType::Rewarded)) << c.name;
  }
}

}  // namespace
}  // namespace sdk::ads
