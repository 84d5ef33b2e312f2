// A gamepad as a player holds one: SDL's virtual joystick (a game controller that exists only in
// this process) is plugged in, its sticks, triggers and buttons are moved, and the window
// backend's input code turns them into the game's input, exactly as for a real pad. No window or
// display is needed: SDL's joystick subsystem runs on its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/app/input.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/ui_focus.h"
#include "engine/render/ui_overlays.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/car_sound.h"
#include "engine/vehicle/driving_controls.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "support/game_test.h"
#ifdef DRIVETIME_HAS_SDL
#include <SDL.h>

#include "engine/backend/sdl/sdl_input.h"
#endif

namespace {

#ifdef DRIVETIME_HAS_SDL

// Runs the SDL input code against one virtual pad. Tests set the pad's state with axis() and
// button(), which takes effect once frames() has polled SDL and run the engine; plug() and tap()
// run frames themselves, unplug() does not.
class VirtualPadTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Comes before SdlInput is made, and is paired with the SDL_QuitSubSystem in TearDown.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    input_ = std::make_unique<engine::sdl::SdlInput>();
    engine::UiFocus::instance();
  }
  // Undoes SetUp in reverse: the pad and the input object go while SDL's subsystem is still up. A
  // test that has already pulled the pad out is fine, as unplug() then returns at once.
  void TearDown() override {
    unplug();
    input_.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GameTest::TearDown();
  }

  // Call it with no pad plugged in, since it overwrites pad_ and id_. A failed ASSERT here leaves
  // this helper but does not stop the test that called it.
  void plug() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full count of axes and buttons, SDL's controller enum values serve directly as the
    // joystick's indices in axis() and button().
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test pad";
    // SDL hands this pointer back to the callback below. The lambda can't capture anything,
    // because it has to convert to a plain C function pointer, so this is how it reaches the
    // fixture. The fixture must therefore outlive the pad, which TearDown sees to.
    d.userdata = this;
    d.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* t = static_cast<VirtualPadTest*>(self);
      t->rumbleLow_ = low;
      t->rumbleHigh_ = high;
      t->rumbles_ += 1;
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_ = SDL_JoystickOpen(index);
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
    // The instance id stays with this pad while it is attached, whereas a device index can shift
    // as other devices come and go. deviceIndex() turns the id back into the current index.
    id_ = SDL_JoystickInstanceID(pad_);
    // Lets the input code see the pad arrive, so a test can rely on it as soon as plug() returns.
    frames(1);
  }
  void unplug() {
    if (pad_ == nullptr) return;
    // Looked up by id before the pad is closed, as detaching takes a device index. The removal
    // reaches the game in the next frames() call.
    const int index = deviceIndex();
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }
  [[nodiscard]] int deviceIndex() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
    }
    // The pad is no longer in SDL's list; unplug() then skips the detach.
    return -1;
  }
  // The value holds until it is set again, so a stick or trigger stays pushed across frames until
  // a test puts it back to 0.
  void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(pad_, a, value); }
  void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }
  // A button pressed for one frame and let go the next.
  void tap(SDL_GameControllerButton b) {
    button(b, true);
    frames(1);
    button(b, false);
    frames(1);
  }
  // Frames as the window backend runs them: the pad's events first, then the engine's frame.
  void frames(int n, float dt = 1.0F / 60.0F) {
    for (int i = 0; i < n; ++i) {
      // The order matters: both beginFrame() calls open the frame, the loop drains SDL's queue
      // into the input, endFrame() closes it, and then Engine::frame() runs the game on the
      // result.
      engine::Input::beginFrame();
      input_->beginFrame();
      SDL_Event e;
      while (SDL_PollEvent(&e) != 0) input_->handle(e, {1280.0F, 720.0F}, {1.0F, 1.0F});
      input_->endFrame();
      engine::Engine::frame(dt);
    }
  }
  void startLevel() {
    setSceneText("MainMenu", R"({"objects": []})");
    setSceneText("LevelSelection", R"({"objects": []})");
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().CurrentPlayer = 0;
    ASSERT_TRUE(testing_support::loadSceneNow("Gameplay"));
    frames(2);
    ASSERT_NE(zelko_GameController::instance, nullptr);
  }
  static std::string focusedName() {
    const engine::Button* b = engine::UiFocus::instance().focused();
    // Empty in three cases: nothing is focused, the focus is hidden, or a slider has it rather
    // than a button. Tests that expect a slider ask focusedSlider().
    return b != nullptr && engine::UiFocus::instance().visible() ? b->gameObject().name() : "";
  }

  std::unique_ptr<engine::sdl::SdlInput> input_;
  SDL_Joystick* pad_ = nullptr;
  SDL_JoystickID id_ = -1;
  // Counts calls to the pad's rumble callback; the two levels below hold just the latest call's
  // strengths.
  int rumbles_ = 0;
  Uint16 rumbleLow_ = 0;
  Uint16 rumbleHigh_ = 0;
};

TEST_F(VirtualPadTest, TheTriggerDrivesTheStickSteersAndAFiresTheNitro) {
  loadSceneText(R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [400, 1, 8000]},
     "components": [{"type": "BoxCollider"}]},
    {"prefab": "cars/sports.json", "id": "car", "name": "Car", "transform": {"position": [0, 0.6, 0]}}]})");
  plug();
  EXPECT_EQ(engine::Input::gamepadCount(), 1);
  auto* car = engine::GameObject::find("Car")->getComponent<engine::CarController>();
  frames(30);
  // 32767 is the top of SDL's signed 16-bit axis range, so the trigger is fully pressed.
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  frames(120);
  EXPECT_GT(car->currentSpeed(), 30.0F) << "the right trigger is the throttle";
  EXPECT_FLOAT_EQ(car->input.steer, 0.0F);
  axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frames(30);
  EXPECT_GT(car->input.steer, 0.9F) << "the left stick steers";
  // Stick and throttle are let go first, so the brake is read on its own.
  axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  frames(10);
  EXPECT_GT(car->input.brake, 0.9F) << "the left trigger brakes";
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  // The stick pushed up drives too.
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  frames(5);
  EXPECT_GT(car->input.throttle, 0.9F);
  // Taken just before the press, so that any rumble from the drive so far doesn't count. A is then
  // held for five frames and must add one rumble, not one a frame.
  const int rumbled = rumbles_;
  button(SDL_CONTROLLER_BUTTON_A, true);
  frames(5);
  EXPECT_TRUE(car->input.nitro) << "A fires the nitro";
  EXPECT_EQ(rumbles_, rumbled + 1) << "and the pad rumbles as it fires";
  button(SDL_CONTROLLER_BUTTON_A, false);
  frames(5);
  EXPECT_FALSE(car->input.nitro);
}

TEST_F(VirtualPadTest, StartPausesAndAPadPluggedOrPulledMidLevelPauses) {
  // Plugged in before the level loads: a pad that arrives during a level pauses it, which would
  // spoil the check that time is running.
  plug();
  startLevel();
  zelko_GameController& level = *zelko_GameController::instance;
  ASSERT_GT(engine::Time::timeScale(), 0.0F);
  tap(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(engine::Time::timeScale(), 0.0F) << "Start pauses";
  // Resumes through the controller directly, so each pause below starts from a running game and
  // can be put down to a single cause.
  level.ResumeGame();
  frames(2);
  ASSERT_GT(engine::Time::timeScale(), 0.0F);
  unplug();
  // unplug() runs no frame itself; these deliver the removal to the input and then to the game.
  frames(2);
  EXPECT_EQ(engine::Input::gamepadCount(), 0);
  EXPECT_EQ(engine::Time::timeScale(), 0.0F) << "pulling the pad out pauses";
  level.ResumeGame();
  frames(2);
  ASSERT_GT(engine::Time::timeScale(), 0.0F);
  plug();
  frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0F) << "plugging a pad in pauses";
}

TEST_F(VirtualPadTest, TheDPadWalksTheMenusButtonsAndAPressesTheFocusedOne) {
  plug();
  ASSERT_TRUE(testing_support::loadSceneNow("MainMenu"));
  frames(2);
  EXPECT_EQ(focusedName(), "") << "no focus until the pad is used";
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focusedName(), "PlayButton") << "the first move shows the focus in the middle";
  tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focusedName(), "SettingsButton");
  tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(focusedName(), "SettingsButton") << "nothing further that way";
  tap(SDL_CONTROLLER_BUTTON_A);
  engine::GameObject* panel = engine::GameObject::find("SettingsPanel");
  ASSERT_NE(panel, nullptr) << "A pressed SETTINGS";
  // The panel covers the menu: the focus walks only the panel's buttons now.
  for (int i = 0; i < 6; ++i) {
    tap(i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // The focus can be on a button or a slider, and each has its own getter, so both are tried
    // before the null check.
    const engine::Component* b = engine::UiFocus::instance().focused();
    if (b == nullptr) b = engine::UiFocus::instance().focusedSlider();
    ASSERT_NE(b, nullptr);
    bool inPanel = false;
    // Climbs from the focused object to its root; it is inside the panel if the panel turns up on
    // the way.
    for (const engine::GameObject* o = &b->gameObject(); o != nullptr; o = o->parent()) inPanel = inPanel || o == panel;
    EXPECT_TRUE(inPanel) << focusedName();
  }
  // Up to the top of the panel, then down to the first slider, the music's; right and left move
  // it a tenth at a time.
  for (int i = 0; i < 8; ++i) tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  // Stops at the first slider, after four moves at most, so a panel without a reachable slider
  // fails the check below and doesn't loop forever.
  for (int i = 0; i < 4 && engine::UiFocus::instance().focusedSlider() == nullptr; ++i)
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  engine::Slider* slider = engine::UiFocus::instance().focusedSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->gameObject().name(), "MusicVolumeSlider");
  tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  // Two steps of ten down from 100. The slider runs in percent while the music output takes a
  // fraction, hence 0.8 below.
  EXPECT_FLOAT_EQ(slider->value(), 80.0F);
  EXPECT_FLOAT_EQ(engine::AudioSystem::instance().outputVolume(engine::AudioOutput::Music), 0.8F);
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focusedName(), "") << "on to the effects slider, not a button";
  EXPECT_EQ(engine::UiFocus::instance().focusedSlider()->gameObject().name(), "EffectsVolumeSlider");
  // A finger on the screen hides the focus.
  engine::Input::setTouches({engine::Touch{1, {10.0F, 10.0F}, engine::Touch::Phase::Began}});
  // Steps the engine directly, because frames() would begin a new input frame between setting the
  // touch and the engine reading it.
  engine::Engine::frame(1.0F / 60.0F);
  EXPECT_FALSE(engine::UiFocus::instance().visible());
}

TEST_F(VirtualPadTest, AServicePanelOverTheGameIsWalkedAndPressedToo) {
  plug();
  ASSERT_TRUE(testing_support::loadSceneNow("MainMenu"));
  std::string pressed;
  // Supplies the panel on request, and supplies none once a button has been pressed, so the press
  // also closes it.
  const int handle = engine::UiOverlays::add(500, [&pressed]() -> std::optional<engine::UiOverlayPanel> {
    if (!pressed.empty()) return std::nullopt;
    engine::UiOverlayPanel p;
    // Both buttons share a height and CLOSE lies further right, so a second move to the right goes
    // from WATCH to CLOSE.
    p.buttons.push_back({"WATCH", {520.0F, 600.0F}, {200.0F, 64.0F}, {}, {}, [&pressed] { pressed = "WATCH"; }});
    p.buttons.push_back({"CLOSE", {760.0F, 600.0F}, {200.0F, 64.0F}, {}, {}, [&pressed] { pressed = "CLOSE"; }});
    return p;
  });
  engine::UiOverlays::refresh();
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(engine::UiFocus::instance().focusedOverlayButton(), "WATCH") << "the panel's buttons, not the menu's";
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(engine::UiFocus::instance().focusedOverlayButton(), "CLOSE");
  const auto voices = engine::AudioSystem::instance().voiceCount();
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(pressed, "CLOSE");
  EXPECT_GT(engine::AudioSystem::instance().voiceCount(), voices) << "and it clicks";
  // The callback holds a reference to the local string, so it has to go before the test returns.
  // The checks since add() are all EXPECTs, so a failed one can't skip this line.
  engine::UiOverlays::remove(handle);
}

TEST_F(VirtualPadTest, ACrashRumblesThePadHarderForAHarderHit) {
  plug();
  auto& object = engine::GameObject::create("Car");
  auto& sound = object.addComponent<engine::CarSound>();
  sound.playCrash(4.0F);
  frames(2);
  EXPECT_EQ(rumbles_, 1);
  // Copied now, as the next rumble overwrites the field.
  const Uint16 light = rumbleLow_;
  sound.playCrash(20.0F);
  frames(2);
  EXPECT_EQ(rumbles_, 2);
  EXPECT_GT(rumbleLow_, light);
  EXPECT_GT(rumbleHigh_, 0);
}

#else

TEST(VirtualPad, NeedsTheWindowBackend) {
  // Reports a skip, so a build without SDL shows that the pad went untested.
  GTEST_SKIP() << "built without SDL: no gamepad input";
}

#endif

}  // namespace
