/*
 * Drives a car on flat ground and checks the sounds it makes: the engine note through the gears,
 * tyre squeal, and crash thuds with their rumble. The gear and rev rule is tried alone as a static
 * function, while the fixture tests write the car's input and step the physics. What was played is
 * read back from the call log of the headless audio backend, and the current pitch, gear, squeal
 * and crash count from the car's sound component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/input.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/vehicle/car_sound.h"
#include "vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Kind = engine::HeadlessAudioBackend::Kind;

class CarSoundTest : public VehicleTest {
 protected:
  engine::CarSound& sound() { return *object("Car").getComponent<engine::CarSound>(); }
  // Clips started on the headless backend, in order.
  static std::vector<std::string> started() {
    std::vector<std::string> out;
    for (const auto& c : engine::AudioSystem::headless()->calls()) {
      if (c.kind == Kind::Play) out.push_back(c.clip);
    }
    return out;
  }
};

TEST(CarSoundRevs, ClimbThroughEachGearAndDropAtEveryChangeUp) {
  int gear = 1;
  // Below any rev value expected here, so the first sample passes the climbing check.
  float last = -1.0F;
  int changes = 0;
  for (int i = 0; i <= 100; ++i) {
    const auto r = engine::CarSound::revsAt(static_cast<float>(i) / 100.0F, 5, gear);
    if (r.gear != gear) {
      EXPECT_EQ(r.gear, gear + 1);
      EXPECT_LT(r.revs, last) << "the revs fall at a change up, at " << i << "%";
      ++changes;
    } else {
      EXPECT_GE(r.revs, last) << "the revs climb within a gear, at " << i << "%";
    }
    // The gear goes back into the next call because the answer depends on the gear already
    // engaged, not on speed alone.
    gear = r.gear;
    last = r.revs;
  }
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(gear, 5);
  EXPECT_NEAR(last, 1.0F, 1e-4);
  // Slowing a little below a change-up point keeps the gear: no hunting.
  EXPECT_EQ(engine::CarSound::revsAt(0.17F, 5, 2).gear, 2);
  // A large drop in speed may skip gears: from third straight to first in one call.
  EXPECT_EQ(engine::CarSound::revsAt(0.05F, 5, 3).gear, 1);
}

TEST_F(CarSoundTest, TheEngineRisesWithSpeedThroughGearsAndIdlesWhenLetGo) {
  loadCar("sedan");
  EXPECT_EQ(started(), (std::vector<std::string>{"engine_hum", "tyre_squeal"}));
  const float idle = sound().enginePitch();
  car->input.throttle = 1.0F;
  std::vector<int> gears;
  float highest = 0.0F;
  // Returning false keeps the run going for the full 25 seconds; the callback only samples before
  // each step.
  runUntil(25.0F, [&] {
    // A gear is stored only when it differs from the last one, so the exact list 1 to 5 also rules
    // out any drop back while accelerating.
    if (gears.empty() || gears.back() != sound().gear()) gears.push_back(sound().gear());
    highest = std::max(highest, sound().enginePitch());
    return false;
  });
  EXPECT_EQ(gears, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_GT(highest, idle * 2.0F);
  // The backend heard the pitch move (once a frame at most).
  int pitchCalls = 0;
  for (const auto& c : engine::AudioSystem::headless()->calls()) pitchCalls += c.kind == Kind::Pitch ? 1 : 0;
  EXPECT_GT(pitchCalls, 100);

  car->input.throttle = 0.0F;
  car->input.brake = 1.0F;
  runUntil(20.0F, [&] { return car->currentSpeed() < 1.0F; });
  car->input.brake = 0.0F;
  // The brake is off by now; these steps let the gear and pitch settle before they are compared
  // with the idle note taken at the start.
  steps(30);
  EXPECT_EQ(sound().gear(), 1);
  EXPECT_NEAR(sound().enginePitch(), idle, 0.1F);
}

TEST_F(CarSoundTest, AHardTurnAtSpeedSquealsAndStraightDrivingDoesNot) {
  loadCar("sports");
  car->input.throttle = 1.0F;
  float straight = 0.0F;
  // Keeps the peak, not the final value, so a short squeal at the launch would fail the test too.
  runUntil(6.0F, [&] {
    straight = std::max(straight, sound().squeal());
    return false;
  });
  EXPECT_LT(straight, 0.05F);
  // The throttle stays down, so the turn starts at the speed built up on the straight.
  car->input.steer = 1.0F;
  car->input.handbrake = true;
  float turning = 0.0F;
  runUntil(2.0F, [&] {
    turning = std::max(turning, sound().squeal());
    return false;
  });
  EXPECT_GT(turning, 0.5F);
}

TEST_F(CarSoundTest, ACrashThudsAndRumblesHarderForAHarderHitAndAPlacedCarIsNoCrash) {
  // A wall across the road 40 m ahead.
  loadCar("sedan", R"(, {"name": "Wall", "transform": {"position": [0, 1, 40], "scale": [30, 4, 1]},
                       "components": [{"type": "BoxCollider"}]})");
  // Taken before the drive, so that a higher serial afterwards proves a new rumble and not one
  // left from earlier.
  const auto serial = engine::Input::lastRumble().serial;
  car->input.throttle = 1.0F;
  runUntil(10.0F, [&] { return sound().crashes() > 0; });
  ASSERT_EQ(sound().crashes(), 1);
  const auto clips = started();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "crash"), 1);
  EXPECT_GT(engine::Input::lastRumble().serial, serial);
  EXPECT_GT(engine::Input::lastRumble().strength, 0.4F);

  // Put back at the start: a jump in place, not a hit.
  car->input.throttle = 0.0F;
  car->reviveAt(glm::vec3(0.0F, 0.6F, 0.0F), glm::quat(1.0F, 0.0F, 0.0F, 0.0F));
  steps(30);
  EXPECT_EQ(sound().crashes(), 1);

  // Louder and deeper for a harder hit.
  sound().playCrash(4.0F);
  sound().playCrash(20.0F);
  // The log still holds the wall hit, so the order is wall, 4.0, 20.0, and only the last two have
  // known strengths to compare.
  std::vector<float> volumes;
  for (const auto& c : engine::AudioSystem::headless()->calls()) {
    if (c.kind == Kind::Play && c.clip == "crash") volumes.push_back(c.value);
  }
  ASSERT_EQ(volumes.size(), 3U);
  EXPECT_LT(volumes[1], volumes[2]);
}

TEST_F(CarSoundTest, AHiddenCarAndAShowroomCarAreSilent) {
  loadCar("sedan");
  car->setEnabled(false);  // on a turntable: shown, not driven
  steps(30);
  const auto& calls = engine::AudioSystem::headless()->calls();
  const auto hum = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.clip == "engine_hum"; });
  // Must hold before the voice is read through the iterator below.
  ASSERT_NE(hum, calls.end());
  EXPECT_LT(engine::AudioSystem::instance().sentVolume(hum->voice), 0.01F);
  // Disabling the controller left the hum's voice in place at almost no volume; deactivating the
  // whole object must release every voice.
  object("Car").setActive(false);
  EXPECT_EQ(engine::AudioSystem::instance().voiceCount(), 0U);
}

}  // namespace
}  // namespace vehicle_test
