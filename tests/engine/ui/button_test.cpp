/*
 * Clicks a Button built from scene text and reads, from the call log of a UiProbe on another
 * object, which handlers ran and in what order. The fixture loads the scene and keeps pointers to
 * both components; a test clears the log between clicks so that it sees one click at a time. The
 * later tests cover the states in which a click is refused and the result codes of invokeButton.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/invoke_button.h"
#include "support/engine_test.h"
#include "ui_probe.h"

using engine::Button;
using engine::ButtonPress;
using engine::GameObject;
using ui_test::UiProbe;

namespace {

// The arg 7 reaches the probe as an int and is logged as "Hit:7", the entry the tests expect from
// the authored binding. NoButton is there to be found by name and yet have nothing to press.
constexpr const char* kScene = R"({"objects": [
  {"id": "ctl", "name": "Controller", "components": [{"type": "UiProbe"}]},
  {"id": "btn", "name": "PlayButton", "components": [
    {"type": "Button", "onClick": [{"target": "#ctl", "component": "UiProbe", "method": "Hit", "arg": 7}]}]},
  {"id": "plain", "name": "NoButton"}
]})";

class ButtonTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    loadSceneText(kScene);
    button = GameObject::find("PlayButton")->getComponent<Button>();
    probe = GameObject::find("Controller")->getComponent<UiProbe>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(probe, nullptr);
  }
  Button* button = nullptr;
  UiProbe* probe = nullptr;
};

TEST_F(ButtonTest, AuthoredBindingsRunFirstAndSurviveRemoveAllListeners) {
  button->onClick.addListener([this] { probe->calls.emplace_back("run-time 1"); });
  // The returned handle stands for this one listener, so it can be removed while "run-time 1"
  // stays.
  const auto second = button->onClick.addListener([this] { probe->calls.emplace_back("run-time 2"); });
  EXPECT_TRUE(button->click());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7", "run-time 1", "run-time 2"}));

  probe->calls.clear();
  EXPECT_TRUE(button->onClick.removeListener(second));
  // A handle works once: its listener is already gone, so the second removal reports false.
  EXPECT_FALSE(button->onClick.removeListener(second));
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7", "run-time 1"}));

  probe->calls.clear();
  // Clears the listeners added in code. The binding from the scene still runs, and bindings()
  // still counts it.
  button->onClick.removeAllListeners();
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7"}));
  EXPECT_EQ(button->onClick.bindings().size(), 1U);
}

TEST_F(ButtonTest, ListenerChangesDuringAClickApplyFromTheNextClick) {
  // This listener empties the list, itself and "second" included, and adds a new one in the middle
  // of the click. The click under way still runs "second" and leaves "added" out.
  button->onClick.addListener([this] {
    probe->calls.emplace_back("first");
    button->onClick.removeAllListeners();
    button->onClick.addListener([this] { probe->calls.emplace_back("added"); });
  });
  button->onClick.addListener([this] { probe->calls.emplace_back("second"); });
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7", "first", "second"}));
  probe->calls.clear();
  button->click();
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7", "added"}));
}

TEST_F(ButtonTest, OnlyAnInteractableEnabledActiveButtonFires) {
  struct Case {
    const char* what;
    bool interactable;
    bool enabled;
    bool active;
  };
  // Each row turns off exactly one of the three conditions, so a refusal can be put down to that
  // one.
  for (const Case& c : {Case{"not interactable", false, true, true}, Case{"component disabled", true, false, true},
                        Case{"object inactive", true, true, false}}) {
    probe->calls.clear();
    button->interactable = c.interactable;
    button->setEnabled(c.enabled);
    button->gameObject().setActive(c.active);
    EXPECT_FALSE(button->click()) << c.what;
    // Given the object itself, invokeButton answers NotClickable even when it is inactive; a
    // search by name would answer NoObject.
    EXPECT_EQ(engine::invokeButton(button->gameObject()), ButtonPress::NotClickable) << c.what;
    EXPECT_TRUE(probe->calls.empty()) << c.what;
    // All three go back on, so that the next row starts from a clickable button.
    button->interactable = true;
    button->setEnabled(true);
    button->gameObject().setActive(true);
  }
}

TEST_F(ButtonTest, InvokeButtonByName) {
  EXPECT_EQ(engine::invokeButton("PlayButton"), ButtonPress::Clicked);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:7"}));
  EXPECT_EQ(engine::invokeButton("Nobody"), ButtonPress::NoObject);
  EXPECT_EQ(engine::invokeButton("NoButton"), ButtonPress::NoButton);
  // An inactive object is not found by name, as a player could not press it.
  button->gameObject().setActive(false);
  EXPECT_EQ(engine::invokeButton("PlayButton"), ButtonPress::NoObject);
}

}  // namespace
