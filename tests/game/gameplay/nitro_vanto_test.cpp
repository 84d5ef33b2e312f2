/*
 * Exercises the nitro boost on a car built from JSON. While usingNitro is held, with reserve left
 * and the car moving forward, the body is pushed, the controller's maxSpeed is raised and the
 * reserve drains; after release it refills. Each test begins with load(), which fills the
 * fixture's pointers and leaves the body gliding at 10 m/s. From there the world advances in fixed
 * steps, and the tests set the request and read back speed, reserve, sound and flames.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/car_controller.h"
#include "game/gameplay/nitro_vanto.h"
#include "support/game_test.h"

namespace {

// A car body gliding without gravity or drag, so that only the boost changes its speed: 10 m/s
// (36 km/h) forward under a top speed of 100 km/h. Its nitro group starts inactive and holds two
// flames and a plain marker without an emitter.
constexpr const char* kScene = R"({"objects": [
  {"id": "car", "name": "Car", "tag": "Player", "components": [
    {"type": "Rigidbody", "mass": 1500, "useGravity": false},
    {"type": "BoxCollider", "size": [2, 1, 4]},
    {"type": "CarController", "maxSpeed": 100},
    {"type": "NitroVanto", "nitroTopSpeed": 160, "nitroGroup": "#nitro", "nitroAudioSource": "#sound",
     "nitroSound": "nitro"}],
   "children": [
    {"id": "nitro", "name": "NitroGroup", "active": false, "children": [
      {"id": "f1", "name": "Flame1", "components": [{"type": "ParticleSystem", "lifetime": 5}]},
      {"id": "f2", "name": "Flame2", "components": [{"type": "ParticleSystem", "lifetime": 5}]},
      {"id": "m", "name": "Marker"}]},
    {"id": "sound", "name": "NitroSound", "components": [
      {"type": "AudioSource", "loop": true, "playOnAwake": false, "volume": 0}]}]}
]})";

// Fifty steps make one second, so step counts in the tests convert directly to game time.
constexpr float kDt = 0.02F;

class NitroVantoTest : public testing_support::GameTest {
 protected:
  void load(const char* scene = kScene) {
    loadSceneText(scene);
    carObject = engine::GameObject::find("Car");
    nitro = carObject->getComponent<NitroVanto>();
    car = carObject->getComponent<engine::CarController>();
    body = carObject->getComponent<engine::Rigidbody>();
    // This step lets the components set themselves up first; the velocity is given afterwards, so
    // the test starts from exactly 10 m/s.
    step(1);
    body->setVelocity({0.0F, 0.0F, 10.0F});
  }
  static void step(int n) { frames(n, kDt); }
  [[nodiscard]] float speed() const { return body->velocity().z; }
  // Searches only the direct children of the nitro group and gives null for an unknown name. It
  // needs a scene whose nitroGroup is set.
  [[nodiscard]] engine::ParticleSystem* flame(const char* name) const {
    for (const auto& g : nitro->nitroGroup->children()) {
      if (g->name() == name) return g->getComponent<engine::ParticleSystem>();
    }
    return nullptr;
  }

  // Plain pointers into the loaded scene, which owns the objects; load() sets them afresh.
  engine::GameObject* carObject = nullptr;
  NitroVanto* nitro = nullptr;
  engine::CarController* car = nullptr;
  engine::Rigidbody* body = nullptr;
};

TEST_F(NitroVantoTest, SetUpCachesTopSpeedTakesTheBodyAndQuietsTheEffects) {
  load();
  EXPECT_FLOAT_EQ(nitro->topspeedCache, 100.0F);
  // The scene text gives the component no body, so it has to find the car's own.
  EXPECT_EQ(nitro->rigid.get(), body);
  // The group is switched on with both emitters off, so the flames are ready but have produced no
  // particle yet.
  EXPECT_TRUE(nitro->nitroGroup->activeSelf());
  EXPECT_FALSE(flame("Flame1")->emissionEnabled);
  EXPECT_FALSE(flame("Flame2")->emissionEnabled);
  EXPECT_EQ(flame("Flame1")->particleCount(), 0U);
  EXPECT_EQ(nitro->nitroAudioSource->clip.name(), "nitro");
}

TEST_F(NitroVantoTest, FullReserveLastsFourSecondsThenTopSpeedReturnsNextStep) {
  load();
  nitro->usingNitro = true;
  int boostSteps = 0;
  // The limit of 400 steps, twice the expected number, ends the loop even if the reserve never
  // drains.
  while (nitro->nitroCapacity > 0.0F && boostSteps < 400) {
    step(1);
    ++boostSteps;
    // Checked after the step, so the step that uses up the last of the reserve still counts as
    // boosted; the return to normal comes one step later.
    ASSERT_TRUE(nitro->boosting());
    ASSERT_FLOAT_EQ(car->maxSpeed, 160.0F);
  }
  EXPECT_NEAR(boostSteps, 200, 1) << "4 s of 0.02 s steps";
  // The push is an acceleration of 5 m/s^2, whatever the car weighs.
  EXPECT_NEAR(speed(), 10.0F + 5.0F * kDt * static_cast<float>(boostSteps), 0.05F);
  // The particles live 5 s and the boost lasts 4 s, so none has died and the count equals the
  // boosted steps.
  EXPECT_EQ(flame("Flame1")->particleCount(), static_cast<std::size_t>(boostSteps));
  step(1);
  EXPECT_FALSE(nitro->boosting());
  EXPECT_FLOAT_EQ(car->maxSpeed, 100.0F);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.0F) << "still held: no refill";
}

TEST_F(NitroVantoTest, EmptyReserveHeldGivesNothingAndRefillsOnlyAfterRelease) {
  load();
  nitro->nitroCapacity = 0.0F;
  nitro->usingNitro = true;
  const float v = speed();
  step(50);
  EXPECT_FALSE(nitro->boosting());
  EXPECT_NEAR(speed(), v, 1e-4F) << "no push";
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.0F);
  EXPECT_FLOAT_EQ(car->maxSpeed, 100.0F);
  nitro->usingNitro = false;
  step(50);  // one second at 0.1 a second
  EXPECT_NEAR(nitro->nitroCapacity, 0.1F, 1e-4F);
  // Ten more seconds at 0.1 a second would bring the reserve to 1.1; it is held at 1.
  step(500);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 1.0F) << "refilling stops at full";
}

TEST_F(NitroVantoTest, StandingCarGetsNoPushAndNoRefillWhileHeld) {
  load();
  body->setVelocity(glm::vec3(0.0F));
  // A half-full reserve can move either way, so both a drain and a refill would show.
  nitro->nitroCapacity = 0.5F;
  nitro->usingNitro = true;
  step(50);
  EXPECT_FALSE(nitro->boosting());
  EXPECT_NEAR(speed(), 0.0F, 1e-4F);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.5F);
  // Rolling backwards counts as standing too.
  body->setVelocity({0.0F, 0.0F, -3.0F});
  step(10);
  EXPECT_FALSE(nitro->boosting());
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, 0.5F);
}

TEST_F(NitroVantoTest, ATopSpeedSetElsewhereDoesNotLast) {
  load();
  car->maxSpeed = 250.0F;
  step(1);
  // The top speed is written again on each step, from the cached 100 when there is no boost, so a
  // value set from outside is gone after one step.
  EXPECT_FLOAT_EQ(car->maxSpeed, 100.0F);
}

TEST_F(NitroVantoTest, SoundFadesInWhileBoostingAndOnlyFallsSilentAfter) {
  load();
  auto* audio = nitro->nitroAudioSource.get();
  nitro->usingNitro = true;
  step(1);
  EXPECT_TRUE(audio->isPlaying());
  // The blend factor is 2 * 0.02 = 0.04: volume goes from 0 to 0.04, and pitch from 1 to 1 + 0.5 *
  // 0.04 = 1.02.
  EXPECT_NEAR(audio->volume, 0.04F, 1e-5F) << "blended towards 1 by 2 dt";
  EXPECT_NEAR(audio->pitch, 1.02F, 1e-5F) << "blended towards 1.5 by 2 dt";
  // With the first step this makes about 2 s of boost, half the reserve, so the fade-in is not cut
  // short by an empty tank.
  step(100);
  EXPECT_GT(audio->volume, 0.85F);
  EXPECT_GT(audio->pitch, 1.4F);
  nitro->usingNitro = false;
  step(250);
  EXPECT_LT(audio->volume, 0.01F);
  EXPECT_NEAR(audio->pitch, 1.0F, 0.01F);
  EXPECT_TRUE(audio->isPlaying()) << "never stopped";
  EXPECT_EQ(audio->playCount(), 1);
}

TEST_F(NitroVantoTest, WithoutSoundOrEffectsTheBoostStillPushes) {
  load(R"({"objects": [
    {"id": "car", "name": "Car", "components": [
      {"type": "Rigidbody", "mass": 900, "useGravity": false},
      {"type": "CarController", "maxSpeed": 100},
      {"type": "NitroVanto", "nitroTopSpeed": 140}]}
  ]})");
  nitro->usingNitro = true;
  step(10);
  EXPECT_TRUE(nitro->boosting());
  // Ten steps last 0.2 s and add 1 m/s, giving 11 m/s; the lighter 900 kg body gains just what the
  // heavier one does.
  EXPECT_NEAR(speed(), 10.0F + 5.0F * kDt * 10.0F, 1e-3F);
  EXPECT_FLOAT_EQ(car->maxSpeed, 140.0F);
}

TEST_F(NitroVantoTest, NothingSpentOrRefilledWhileTimeStandsStill) {
  load();
  nitro->usingNitro = true;
  step(10);
  const float reserve = nitro->nitroCapacity;
  engine::Time::setTimeScale(0.0F);
  step(100);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, reserve);
  nitro->usingNitro = false;
  step(100);
  EXPECT_FLOAT_EQ(nitro->nitroCapacity, reserve);
  engine::Time::setTimeScale(1.0F);
}

TEST_F(NitroVantoTest, TheDriversRequestReachesTheBoostThroughTheCarsInput) {
  load();
  car->input.nitro = true;
  step(1);
  EXPECT_TRUE(nitro->usingNitro);
  EXPECT_TRUE(nitro->boosting());
  car->input.nitro = false;
  step(1);
  EXPECT_FALSE(nitro->usingNitro);
  // Set directly, the request holds until the driver's request changes.
  nitro->usingNitro = true;
  // The car's input stays false here, so copying it on each step would clear usingNitro. Only a
  // change is passed on, which is also why the other tests can set usingNitro directly.
  step(5);
  EXPECT_TRUE(nitro->usingNitro);
}

}  // namespace
