// Every screen at every phone shape: no control or text under the banner, banner and full-screen
// panels centred, every text readable (contrast of at least 4.5:1 against what is drawn behind it),
// and the settings showing which choices are active.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/ui_canvas_painter.h"
#include "engine/render/ui_overlays.h"
#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/settings_toggles.h"
#include "game/progress/game_manager.h"
#include "game/screens/screen_test.h"
#include "game/services/ad_showb.h"
#include "game/services/service_overlays.h"
#include "game/services/vexa_ads.h"
#include "sdk/ads/mediation_manager.h"
#include "sdk/review/review_service.h"
#include "support/ui_contrast.h"

namespace {

using engine::GameObject;
using engine::UiRect;

// One state of one screen: the scene, the progress it opens with, what the player presses.
struct ScreenState {
  // Appears in failure messages, but is also compared in NoControlOrTextCoversAnotherAtAnyShape to
  // tell which states have a panel open. Rename a state in both places.
  std::string name;
  std::string scene;
  int coins = 0;
  int level = 1;
  // Buttons pressed in this order after the scene has opened, each on the screen the one before it
  // left: "reset" needs the settings open first.
  std::vector<std::string> clicks;
  // Objects switched on directly (panels no button of the scene shows by itself); the level's
  // panels show with the game frozen, as the level controller leaves it.
  std::vector<std::string> activate;
  bool frozen = false;
};

// Order matters: other tests take entry 1 as the settings and entry 6 as the locked car, so add
// new states at the end. A state whose clicks open a panel must also be named in the overlap
// test's list of panels.
const std::vector<ScreenState>& states() {
  static const std::vector<ScreenState> s = {
      {"menu", "MainMenu", 120, 1, {}, {}},
      {"settings", "MainMenu", 0, 1, {"SettingsButton"}, {}},
      {"reset", "MainMenu", 0, 1, {"SettingsButton", "ResetButton"}, {}},
      {"exit", "MainMenu", 0, 1, {"ExitButton"}, {}},
      {"reward", "MainMenu", 0, 1, {"RewardButton"}, {}},
      {"levels", "LevelSelection", 0, 4, {}, {}},
      {"car_locked", "PlayerSelection", 0, 1, {"NextButton"}, {}},
      {"car_affordable", "PlayerSelection", 100000, 1, {"NextButton"}, {}},
      {"car_owned", "PlayerSelection", 0, 1, {}, {}},
      {"driving", "Gameplay", 0, 1, {}, {}},
      {"pause", "Gameplay", 0, 1, {}, {"pauseMenu"}, true},
      {"win", "Gameplay", 0, 1, {}, {"levelComplete"}, true},
      {"continue", "Gameplay", 0, 1, {}, {"continueScreen"}, true},
      {"failed", "Gameplay", 0, 1, {}, {"levelFailed"}, true},
      {"all_levels", "Gameplay", 0, 10, {}, {"AllLevelsComplete"}, true},
      {"town", "City", 0, 1, {}, {}},
      {"town_paused", "City", 0, 1, {"PauseButton"}, {}},
  };
  return s;
}

// Searches the active scene depth first and returns the first object of that name, or null. Unlike
// GameObject::find it also reaches inactive objects, which the panels in ScreenState::activate are
// until they are switched on.
GameObject* findAnywhere(const std::string& name) {
  for (const auto& root : engine::SceneManager::activeScene().roots()) {
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
      if (o.name() == name) return &o;
      for (const auto& c : o.children()) {
        if (GameObject* f = walk(*c)) return f;
      }
      return nullptr;
    };
    if (GameObject* f = walk(*root)) return f;
  }
  return nullptr;
}

bool sceneShowsBanner() {
  for (const auto& root : engine::SceneManager::activeScene().roots()) {
    // Only root objects are looked at; an AdShowb on a child would not count.
    if (root->getComponent<AdShowb>() != nullptr) return true;
  }
  return false;
}

bool overlaps(const UiRect& a, const UiRect& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at x
  // = 10 and one starting at x = 10 are apart.
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// The screen-aligned box of an element as drawn, rotation included.
UiRect boxOf(const engine::UiCanvasPainter::Element& e) {
  const float r = glm::radians(e.rotation);
  // Half the width and height of the turned box. An element of 100 by 20 turned by 90 degrees
  // gives (10, 50), a box of 20 by 100. UiRect takes the minimum corner and the size, hence the
  // doubling below.
  const glm::vec2 half(std::abs(std::cos(r)) * e.size.x * 0.5F + std::abs(std::sin(r)) * e.size.y * 0.5F,
                       std::abs(std::sin(r)) * e.size.x * 0.5F + std::abs(std::cos(r)) * e.size.y * 0.5F);
  return {e.centre - half, half * 2.0F};
}

class ScreenLayout : public screens_test::ScreenTest {
 protected:
  // Brings up one state: open the scene, press the buttons, switch on the extra panels, freeze,
  // then run two frames so that the screen settles before it is measured. Freezing comes after the
  // clicks, so they are handled at normal speed.
  void enter(const ScreenState& s) {
    open(s.scene, s.coins, s.level);
    for (const auto& b : s.clicks) click(b);
    for (const auto& name : s.activate) {
      GameObject* o = findAnywhere(name);
      // A failed assertion leaves only this method; the calling test carries on with the state
      // half set up.
      ASSERT_NE(o, nullptr) << name;
      o->setActive(true);
    }
    if (s.frozen) engine::Time::setTimeScale(0.0F);
    frames(2);
  }
};

TEST_F(ScreenLayout, NoControlOrTextUnderTheBannerAtAnyShape) {
  // The banner the game asks for: the ad service's size and position as the splash scene sets them.
  ASSERT_TRUE(testing_support::loadSceneNow("SplashScreen"));
  frames(1);
  ASSERT_NE(VexaAds::instance, nullptr);
  // Needs the live ad service, which the splash scene creates, so that scene is loaded and stepped
  // once before the size and position are read.
  const auto banner = bannerPanel(VexaAds::instance->adSize, VexaAds::instance->adPos);
  ASSERT_TRUE(banner.has_value());
  int scenesWithBanner = 0;
  for (const ScreenState& s : states()) {
    enter(s);
    if (!sceneShowsBanner()) continue;
    // Counted so that the test cannot pass by finding no scene with a banner.
    ++scenesWithBanner;
    for (const auto& shape : screens_test::kShapes) {
      setWindow(shape.width, shape.height);
      const UiRect strip = engine::UiOverlays::screenRect(*banner, window());
      EXPECT_NEAR(strip.center().x, window().x * 0.5F, 0.5F) << shape.name;
      // Screen y grows downwards, so the bottom edge of the window is at y = window().y.
      EXPECT_NEAR(strip.max().y, window().y, 0.5F) << shape.name << ": the banner sits on the bottom edge";
      engine::UiCanvasPainter::collect(window(), [&](const engine::UiCanvasPainter::Element& e) {
        const auto* button = e.object->getComponent<engine::Button>();
        const auto* label = e.object->getComponent<engine::Label>();
        const bool text = label != nullptr && label->enabled() && !label->text.empty();
        // Pictures and backgrounds may reach under the banner; only buttons and visible, non-empty
        // texts must stay clear.
        if (button == nullptr && !text) return;
        EXPECT_FALSE(overlaps(boxOf(e), strip))
            << s.name << " at " << shape.name << ": " << e.object->name() << " lies under the banner";
      });
    }
    // Back to the base size, so that the next state opens in the same window whatever shape was
    // tried last.
    setWindow(1280, 720);
  }
  EXPECT_GE(scenesWithBanner, 2);
}

// On the screens without a panel open, no control or text lies over another at any shape (the
// texts on one button are that button).
TEST_F(ScreenLayout, NoControlOrTextCoversAnotherAtAnyShape) {
  // Climbs from the object itself through its parents to the nearest one with a Button, or gives
  // null for a text that belongs to no button.
  const auto controlOf = [](const GameObject* o) -> const GameObject* {
    for (; o != nullptr; o = o->parent()) {
      if (o->getComponent<engine::Button>() != nullptr) return o;
    }
    return nullptr;
  };
  for (const ScreenState& s : states()) {
    // A panel over the screen covers what lies under it.
    const bool panel = !s.activate.empty() || s.name == "settings" || s.name == "reset" || s.name == "exit" ||
                       s.name == "reward" || s.name == "town_paused";
    if (panel) continue;
    enter(s);
    for (const auto& shape : screens_test::kShapes) {
      setWindow(shape.width, shape.height);
      struct Placed {
        const GameObject* object;
        UiRect box;
      };
      // The boxes are gathered first and compared afterwards, since each element has to be checked
      // against the others.
      std::vector<Placed> placed;
      engine::UiCanvasPainter::collect(window(), [&](const engine::UiCanvasPainter::Element& e) {
        const auto* button = e.object->getComponent<engine::Button>();
        const auto* label = e.object->getComponent<engine::Label>();
        const bool text = label != nullptr && label->enabled() && !label->text.empty();
        if (button != nullptr || text) placed.push_back({e.object, boxOf(e)});
      });
      for (std::size_t i = 0; i < placed.size(); ++i) {
        // Starting at i + 1 takes each pair once and never an element with itself: three elements
        // give (0,1), (0,2) and (1,2).
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
          const Placed& a = placed[i];
          const Placed& b = placed[j];
          const GameObject* control = controlOf(a.object);
          // Null must not count as a shared control, or two free texts lying over each other would
          // be skipped.
          if (control != nullptr && control == controlOf(b.object)) continue;
          EXPECT_FALSE(overlaps(a.box, b.box)) << s.name << " at " << shape.name << ": " << a.object->name() << " and "
                                               << b.object->name() << " overlap";
        }
      }
    }
    setWindow(1280, 720);
  }
}

TEST_F(ScreenLayout, FullScreenPanelsAreCentredAtEveryWidth) {
  engine::UiOverlayPanel panel;  // a full-screen ad's panel: the default frame
  for (const auto& shape : screens_test::kShapes) {
    setWindow(shape.width, shape.height);
    EXPECT_NEAR(engine::UiOverlays::screenRect(panel, window()).center().x, window().x * 0.5F, 0.5F) << shape.name;
    EXPECT_NEAR(engine::UiOverlays::screenRect(panel, window()).center().y, window().y * 0.5F, 0.5F) << shape.name;
  }
}

TEST_F(ScreenLayout, EveryTextReadsAtLeastFourAndAHalfToOne) {
  // Two aspect ratios, about 1.78 and 2.17, because a wider window can put different things behind
  // the same text.
  for (const auto& size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080)}) {
    for (const ScreenState& s : states()) {
      // The size is set before the state is entered, so the scene opens in that window instead of
      // being resized afterwards.
      setWindow(size.x, size.y);
      enter(s);
      for (const auto& t : testing_support::textContrasts(drawList())) {
        EXPECT_GE(t.ratio, 4.5) << s.name << " at " << size.x << "x" << size.y << ": \"" << t.text << "\" reads at "
                                << t.ratio << ":1";
      }
    }
  }
}

// A full-screen ad of each kind, over the level grid: centred at every width, every text readable,
// every picture, mark and button on its panel.
TEST_F(ScreenLayout, TheFullScreenAdsReadAndKeepToTheirPanel) {
  ASSERT_TRUE(testing_support::loadSceneNow("SplashScreen"));
  // Both ads load over several frames. The loop ends as soon as both are ready and gives up after
  // 600 frames; an ad that never loaded then fails the isShowing check below.
  for (int i = 0; i < 600 && !(VexaAds::_manager && VexaAds::_manager->isReady(sdk::ads::AdType::Interstitial) &&
                               VexaAds::_manager->isReady(sdk::ads::AdType::Rewarded));
       ++i) {
    frames(1);
  }
  for (const bool video : {true, false}) {  // the video first: it can be closed at once
    const std::string kind = video ? "rewarded video" : "interstitial";
    open("LevelSelection", 0, 3);  // a level won: no frequency cap holds the interstitial back
    ASSERT_NE(VexaAds::instance, nullptr);
    if (video)
      VexaAds::instance->ShowRewarded([] {});
    else
      VexaAds::instance->ShowInterstitial();
    frames(2);
    ASSERT_TRUE(VexaAds::_manager->isShowing()) << kind;
    for (const auto& size : {glm::ivec2(1280, 720), glm::ivec2(2340, 1080), glm::ivec2(1440, 1080)}) {
      setWindow(size.x, size.y);
      const std::string at = fmt::format("{} at {}x{}", kind, size.x, size.y);
      // Rebuilds the overlay panels for the state of this moment; the reference to the last panel
      // is taken only after that.
      engine::UiOverlays::refresh();
      ASSERT_FALSE(engine::UiOverlays::panels().empty()) << at;
      const engine::UiOverlayPanel& ad = engine::UiOverlays::panels().back();
      ASSERT_EQ(ad.title, video ? "Rewarded video" : "Advertisement") << at;
      const UiRect panel = engine::UiOverlays::screenRect(ad, window());
      EXPECT_NEAR(panel.center().x, window().x * 0.5F, 0.5F) << at;
      EXPECT_NEAR(panel.center().y, window().y * 0.5F, 0.5F) << at;
      // Tells whether a rectangle given in the panel's own coordinates lies wholly inside the
      // panel on screen. A probe button carries the centre and size, so decorations go through the
      // same conversion as real buttons. Touching the edge is allowed.
      const auto onPanel = [&](glm::vec2 centre, glm::vec2 extent) {
        engine::UiOverlayButton probe;
        probe.centre = centre;
        probe.size = extent;
        const UiRect r = engine::UiOverlays::screenRect(ad, probe, window());
        return r.min.x >= panel.min.x && r.min.y >= panel.min.y && r.max().x <= panel.max().x &&
               r.max().y <= panel.max().y;
      };
      for (const auto& d : ad.decor) EXPECT_TRUE(onPanel(d.centre, d.size)) << at << ": \"" << d.text << "\"";
      for (const auto& b : ad.buttons) EXPECT_TRUE(onPanel(b.centre, b.size)) << at << ": " << b.label;
      for (const auto& t : testing_support::textContrasts(drawList())) {
        EXPECT_GE(t.ratio, 4.5) << at << ": \"" << t.text << "\" reads at " << t.ratio << ":1";
      }
    }
    setWindow(1280, 720);
    if (video) {
      // The video has to be gone before the second round, which asks for the interstitial and
      // expects its panel to be the last one.
      ASSERT_TRUE(VexaAds::_manager->closeOverlay());
    }
    frames(2);
  }
}

TEST_F(ScreenLayout, TheRatingDialogReadsAndItsStarsClearTheText) {
  // The rate button is on the settings panel, so that state is entered first.
  enter(states()[1]);  // settings
  sdk::review::ReviewService::instance().setCompletionTicks(0);
  click("RateButton");
  frames(10);
  ASSERT_TRUE(sdk::review::ReviewService::instance().dialog().visible);
  engine::UiOverlays::refresh();
  ASSERT_FALSE(engine::UiOverlays::panels().empty());
  const engine::UiOverlayPanel& dialog = engine::UiOverlays::panels().back();
  const engine::UiDrawList list = drawList();
  for (const auto& t : testing_support::textContrasts(list)) EXPECT_GE(t.ratio, 4.5) << t.text;
  // The prompt's line ends above the stars.
  for (const auto& c : list.commands()) {
    // Finds the prompt among all drawn texts by its wording; the other commands are skipped.
    if (c.kind != engine::UiCommand::Kind::Text || c.text.text != dialog.body) continue;
    for (const auto& b : dialog.buttons) {
      const UiRect r = engine::UiOverlays::screenRect(dialog, b, window());
      // Takes 1.3 times the pixel size as the height of the line: a 20 pixel text starting at y =
      // 100 ends at 126, and the stars may begin there or lower.
      EXPECT_LE(c.text.min.y + c.text.pixelSize * 1.3F, r.min.y) << b.label;
    }
  }

  // A star pressed: the dialog goes and the thank-you over the settings reads too.
  const auto fiveStars = dialog.buttons.at(4).onClick;
  // Index 4 is the fifth star. The handler is called through a copy because the press closes the
  // dialog, and with it may go the panel that holds the original.
  fiveStars();
  frames(2);
  engine::UiOverlays::refresh();
  ASSERT_FALSE(engine::UiOverlays::panels().empty());
  EXPECT_EQ(engine::UiOverlays::panels().back().title, "Thank you!");
  for (const auto& t : testing_support::textContrasts(drawList())) EXPECT_GE(t.ratio, 4.5) << t.text;
}

TEST_F(ScreenLayout, TheSettingsShowWhichChoiceIsActive) {
  enter(states()[1]);
  auto shown = [](const char* name) { return SettingsToggles::shownActive(*GameObject::find(name)); };
  // Both choices are clicked explicitly, so the result does not depend on which settings were
  // active when the screen opened.
  click("SoundOnButton");
  click("SteeringWheelButton");
  EXPECT_TRUE(shown("SoundOnButton"));
  EXPECT_FALSE(shown("SoundOffButton"));
  EXPECT_TRUE(shown("SteeringWheelButton"));
  EXPECT_FALSE(shown("ArrowsButton"));
  // Kept as a value, so it still holds the first screen after the next clicks have changed the
  // buttons.
  const engine::UiDrawList onWheel = drawList();
  click("SoundOffButton");
  click("ArrowsButton");
  EXPECT_FALSE(shown("SoundOnButton"));
  EXPECT_TRUE(shown("SoundOffButton"));
  EXPECT_FALSE(shown("SteeringWheelButton"));
  EXPECT_TRUE(shown("ArrowsButton"));
  // The two screens differ where the choices are drawn.
  const engine::UiDrawList offArrows = drawList();
  // Each draw command is reduced to its text or to the red part of its colour. The lists differ if
  // a text, a red value, the order or the number of commands differs; a change in green or blue
  // alone would go unnoticed.
  std::vector<std::string> a;
  std::vector<std::string> b;
  for (const auto& c : onWheel.commands())
    a.push_back(c.kind == engine::UiCommand::Kind::Text ? c.text.text : fmt::format("{}", c.quad.color.r));
  for (const auto& c : offArrows.commands())
    b.push_back(c.kind == engine::UiCommand::Kind::Text ? c.text.text : fmt::format("{}", c.quad.color.r));
  EXPECT_NE(a, b);
}

TEST_F(ScreenLayout, CarSelectionSaysWhatIsMissingAndShowsTheStatNumbers) {
  enter(states()[6]);  // the second car, 0 coins
  const auto* missing = GameObject::find("MissingCoins")->getComponent<engine::Label>();
  ASSERT_TRUE(missing->enabled());
  // With 0 coins the missing amount is the whole price of the car, 350.
  EXPECT_EQ(missing->text, "Need 350 more coins");
  EXPECT_EQ(GameObject::find("SpeedValue")->getComponent<engine::Label>()->text, "45");
  EXPECT_EQ(GameObject::find("AccelerationValue")->getComponent<engine::Label>()->text, "60");
  // Nothing to confirm while the coins are short: the buy button does not take the press.
  EXPECT_EQ(engine::invokeButton("BuyButton"), engine::ButtonPress::NotClickable);
}

}  // namespace
