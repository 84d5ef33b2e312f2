/*
 * Checks the event bindings a scene file can hold, first the wrong ones and then the working ones.
 * The table puts one faulty binding at a time into a small scene and compares the first load error
 * with the full expected text. The EventTest cases load good bindings, fire them through a Slider
 * or a Button, and look at the probe's log, the switched object and the dumped scene.
 */
#include <gtest/gtest.h>

#include "engine/serial/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "support/engine_test.h"
#include "ui_probe.h"

using engine::GameObject;
using engine::SceneLoader;
using ui_test::UiProbe;

namespace {

// The error is compared as a whole, place and wording, so a change to a loader message has to be
// made in the table too.
struct BadBinding {
  const char* what;
  const char* binding;
  const char* error;
};

// Puts the binding in as the only onClick entry of the second object's only component, which is
// why the expected places begin with objects[1].components[0].onClick[0].
std::string sceneWith(const std::string& binding) {
  return R"({"objects": [{"id": "ctl", "name": "Controller", "components": [{"type": "UiProbe"}]},
                        {"id": "btn", "components": [{"type": "Button", "onClick": [)" +
         binding + "]}]}]}";
}

class EventBindingErrors : public ::testing::TestWithParam<BadBinding> {};

TEST_P(EventBindingErrors, AreLoadErrorsWithTheirPlace) {
  const BadBinding& c = GetParam();
  SceneLoader::Result r = SceneLoader::loadText(sceneWith(c.binding), "t.json");
  // Stops here if the scene loaded, since front() needs at least one error.
  ASSERT_FALSE(r.ok()) << c.what;
  EXPECT_EQ(r.errors.front(), c.error) << c.what;
}

// A fault in the binding as a whole is reported at onClick[0], one in a single field at that
// field, such as onClick[0].method. The misspelt names, such as "Hti" and "args", are deliberate.
INSTANTIATE_TEST_SUITE_P(
    Table, EventBindingErrors,
    ::testing::Values(
        BadBinding{"unknown method", R"({"target": "#ctl", "component": "UiProbe", "method": "Hti"})",
                   "t.json: objects[1].components[0].onClick[0]: UiProbe on \"Controller\" has no method \"Hti\""},
        BadBinding{"unknown component type", R"({"target": "#ctl", "component": "UiProbee", "method": "Hit"})",
                   "t.json: objects[1].components[0].onClick[0]: unknown component type \"UiProbee\""},
        BadBinding{"target lacks the component", R"({"target": "#btn", "component": "UiProbe", "method": "Hit"})",
                   "t.json: objects[1].components[0].onClick[0]: object \"btn\" has no UiProbe"},
        BadBinding{"dangling target", R"({"target": "#ghost", "component": "UiProbe", "method": "Hit"})",
                   "t.json: objects[1].components[0].onClick[0]: no object with id \"ghost\""},
        BadBinding{"no method", R"({"target": "#ctl", "component": "UiProbe"})",
                   "t.json: objects[1].components[0].onClick[0].method: missing"},
        BadBinding{"no target", R"({"component": "UiProbe", "method": "Hit"})",
                   "t.json: objects[1].components[0].onClick[0].target: missing"},
        BadBinding{"misspelt key", R"({"target": "#ctl", "component": "UiProbe", "method": "Hit", "args": 1})",
                   "t.json: objects[1].components[0].onClick[0].args: unknown field \"args\""},
        BadBinding{
            "object method", R"({"target": "#ctl", "component": "GameObject", "method": "Destroy"})",
            "t.json: objects[1].components[0].onClick[0]: GameObject has no method \"Destroy\" (it offers SetActive)"},
        BadBinding{"argument not a plain value",
                   R"({"target": "#ctl", "component": "UiProbe", "method": "Hit", "arg": [1]})",
                   "t.json: objects[1].components[0].onClick[0].arg: expected a plain value, got an array"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a test name, so "unknown
      // method" becomes "unknown_method". The labels must still differ after this change, as names
      // within a suite have to be unique.
      std::string n = info.param.what;
      for (char& ch : n) {
        // The cast matters because isalnum is undefined for a negative char value.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

class EventTest : public testing_support::EngineTest {};

// The first binding has no arg and gets the slider's value, the second gets its own "fixed"
// instead, and the third calls SetActive on the GameObject itself rather than on a component.
TEST_F(EventTest, BindingsPassTheirOwnArgumentOrTheEventsAndCanSwitchObjects) {
  loadSceneText(R"({"objects": [
    {"id": "ctl", "name": "Controller", "components": [{"type": "UiProbe"}]},
    {"id": "panel", "name": "Panel", "active": true},
    {"id": "s", "name": "Volume", "components": [{"type": "Slider", "onValueChanged": [
      {"target": "#ctl", "component": "UiProbe", "method": "Hit"},
      {"target": "#ctl", "component": "UiProbe", "method": "Hit", "arg": "fixed"},
      {"target": "#panel", "component": "GameObject", "method": "SetActive", "arg": false}]}]}
  ]})");
  auto* probe = GameObject::find("Controller")->getComponent<UiProbe>();
  auto* slider = GameObject::find("Volume")->getComponent<engine::Slider>();
  GameObject* panel = GameObject::find("Panel");
  slider->setValue(0.25F);
  // The float 0.25 prints as "0.250000" and the probe keeps the first four characters, hence
  // "Hit:0.25".
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit:0.25", "Hit:fixed"}));
  EXPECT_FALSE(panel->activeSelf());

  // The dump writes the bindings as the author wrote them.
  const engine::Json dumped = SceneLoader::dumpObject(slider->gameObject());
  const engine::Json& bindings = dumped["components"][0]["onValueChanged"];
  ASSERT_EQ(bindings.size(), 3U);
  EXPECT_EQ(bindings[1],
            engine::Json::parse(R"({"target": "#ctl", "component": "UiProbe", "method": "Hit", "arg": "fixed"})"));
  // A binding written without an arg must be dumped without one, or loading the dump would turn
  // the event's value into a fixed argument.
  EXPECT_FALSE(bindings[0].contains("arg"));
}

TEST_F(EventTest, ABindingToADestroyedObjectIsSkipped) {
  loadSceneText(R"({"objects": [
    {"id": "ctl", "name": "Controller", "components": [{"type": "UiProbe"}]},
    {"id": "btn", "name": "B", "components": [{"type": "Button", "onClick": [
      {"target": "#ctl", "component": "UiProbe", "method": "Other"}]}]}]})");
  auto* button = GameObject::find("B")->getComponent<engine::Button>();
  // A frame passes between the destroy and the click, so the button is clicked with its only
  // target gone.
  GameObject::destroy(GameObject::find("Controller"));
  frames(1);
  // click() still returns true: it tells that the button fired, not that a handler was there to
  // run.
  EXPECT_TRUE(button->click());
}

}  // namespace
