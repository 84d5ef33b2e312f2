// The game's sound as a listener hears it: the real mixer plays into SDL's disk audio driver (a
// file instead of a loudspeaker) and each test measures the recording. The game's frames run on
// the device's own clock (the sample frames it has taken), so what the game did at a moment and
// what the file holds at that moment line up however loaded the machine is. Each run is a few
// seconds of sound. Peak and RMS figures go to the test log (docs/sound.md keeps a copy).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/volume_settings.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/invoke_button.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/driving_controls.h"
#include "game/gameplay/zelko_game_controller.h"
#include "game/progress/game_manager.h"
#include "support/game_test.h"
#ifdef DRIVETIME_HAS_SDL
#include "engine/backend/sdl/sdl_audio_backend.h"
#endif

namespace {

#ifdef DRIVETIME_HAS_SDL

// A mono recording at `rate` samples a second, with measures over stretches of it in seconds.
struct Recording {
  std::vector<float> mono;
  double rate = 44100.0;

  [[nodiscard]] std::size_t at(double t) const {
    return std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, t) * rate));
  }
  [[nodiscard]] double seconds() const { return static_cast<double>(mono.size()) / rate; }
  [[nodiscard]] double rms(double from, double to) const {
    const std::size_t a = at(from);
    const std::size_t b = at(to);
    if (b <= a) return 0.0;
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(mono[i]) * mono[i];
    return std::sqrt(sum / static_cast<double>(b - a));
  }
  [[nodiscard]] double peak(double from, double to) const {
    double p = 0.0;
    for (std::size_t i = at(from); i < at(to); ++i) p = std::max(p, static_cast<double>(std::abs(mono[i])));
    return p;
  }
  // Strength of one frequency over a stretch (Goertzel), as an amplitude.
  [[nodiscard]] double tone(double hz, double from, double to) const {
    const std::size_t a = at(from);
    const std::size_t b = at(to);
    if (b <= a) return 0.0;
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = a; i < b; ++i) {
      const double s0 = mono[i] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(b - a);
  }
  // The strongest repetition period between 1/maxHz and 1/minHz, as a frequency (autocorrelation).
  [[nodiscard]] double pitch(double from, double to, double minHz, double maxHz) const {
    const std::size_t a = at(from);
    const std::size_t b = at(to);
    const auto lo = static_cast<std::size_t>(rate / maxHz);
    const auto hi = static_cast<std::size_t>(rate / minHz);
    if (b <= a + hi) return 0.0;
    double best = -1.0;
    std::size_t bestLag = 0;
    for (std::size_t lag = lo; lag <= hi; ++lag) {
      double sum = 0.0;
      double energy = 0.0;
      for (std::size_t i = a; i + lag < b; ++i) {
        sum += static_cast<double>(mono[i]) * mono[i + lag];
        energy += static_cast<double>(mono[i + lag]) * mono[i + lag];
      }
      const double score = energy > 0.0 ? sum / std::sqrt(energy) : 0.0;
      if (score > best) {
        best = score;
        bestLag = lag;
      }
    }
    return bestLag > 0 ? rate / static_cast<double>(bestLag) : 0.0;
  }
};

class DiskAudioTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    // Each run starts from the player's defaults (GameTest closes the preference store): no volume
    // kept from a run before.
    GameTest::SetUp();
    file_ = dataDir() / "sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    device_ = std::make_shared<engine::sdl::SdlAudioBackend>();
    ASSERT_TRUE(device_->open()) << "SDL's disk audio driver would not open";
    engine::AudioSystem::setBackend(device_);
    start_ = device_->mixedFrames();
  }
  void TearDown() override {
    closeDevice();
    GameTest::TearDown();
  }
  void closeDevice() {
    if (!device_) return;
    engine::AudioSystem::setBackend(nullptr);
    device_.reset();
  }

  // Runs the game for `seconds` of recorded sound, a frame each time the device has taken about
  // a 60th of a second more; `each` runs before every frame with the recording's time.
  void play(double seconds, const std::function<void(double)>& each = {}) {
    const double rate = device_->rate();
    const auto stop = static_cast<long long>(seconds * rate) + device_->mixedFrames();
    long long used = device_->mixedFrames();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<long long>(seconds * 20 + 20));
    while (used < stop) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the audio device stopped taking sound";
      const long long now = device_->mixedFrames();
      if (static_cast<double>(now - used) < rate / 60.0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      const auto dt = static_cast<float>(std::min(static_cast<double>(now - used) / rate, 0.1));
      used = now;
      if (each) each(now2t(now));
      engine::Engine::frame(dt);
    }
  }
  [[nodiscard]] double now2t(long long frames) const { return static_cast<double>(frames - start_) / device_->rate(); }
  [[nodiscard]] double now() const { return now2t(device_->mixedFrames()); }

  // Closes the device (the driver flushes its file) and reads what it wrote, left channel.
  Recording recording() {
    const bool floats = engine::sdl::SdlAudioBackend::floatSamples();
    const int channels = engine::sdl::SdlAudioBackend::channels();
    Recording r;
    r.rate = device_->rate();
    closeDevice();
    const long long counted = engine::sdl::SdlAudioBackend::mixedFrames();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t size = floats ? 4 : 2;
    const std::size_t frames = bytes.size() / (size * static_cast<std::size_t>(channels));
    // The file also holds the silence the device played before the mixer joined it.
    const long long before = std::max<long long>(static_cast<long long>(frames) - counted, 0);
    const auto skip = static_cast<std::size_t>(before + std::max<long long>(start_, 0));
    for (std::size_t f = skip; f < frames; ++f) {
      const char* p = bytes.data() + f * size * static_cast<std::size_t>(channels);
      float v = 0.0F;
      if (floats) {
        std::memcpy(&v, p, 4);
      } else {
        std::int16_t s = 0;
        std::memcpy(&s, p, 2);
        v = static_cast<float>(s) / 32768.0F;
      }
      r.mono.push_back(v);
    }
    return r;
  }
  // The figures a reader of docs/sound.md wants, on the test's log.
  static void report(const std::string& what, const Recording& r, double from, double to) {
    std::printf("[sound] %-40s peak %.3f (%.1f dBFS)  RMS %.4f (%.1f dBFS)\n", what.c_str(), r.peak(from, to),
                20.0 * std::log10(std::max(r.peak(from, to), 1e-9)), r.rms(from, to),
                20.0 * std::log10(std::max(r.rms(from, to), 1e-9)));
  }
  static void expectUnclipped(const Recording& r) {
    // The mixer's limiter holds the sum under 0.9 of full scale.
    EXPECT_LT(r.peak(0.0, r.seconds()), 0.95);
  }
  static void openMainMenu() { ASSERT_TRUE(testing_support::loadSceneNow("MainMenu")); }
  // Level 1 with one volume (music or effects) at 0 and five seconds on its clock, a second before
  // its next tick: the countdown's beeps start a second later.
  void startLevelWithFiveSecondsLeft(std::string_view silencedVolume) {
    engine::Preferences::setInt(silencedVolume, 0);
    engine::VolumeSettings::load();
    setSceneText("MainMenu", R"({"objects": []})");
    setSceneText("LevelSelection", R"({"objects": []})");
    GameManager::Instance().CurrentLevel = 1;
    GameManager::Instance().CurrentPlayer = 0;
    ASSERT_TRUE(testing_support::loadSceneNow("Gameplay"));
    engine::Engine::frame(1.0F / 60.0F);
    ASSERT_NE(zelko_GameController::instance, nullptr);
    zelko_GameController::instance->LevelTime = 5.0F;
  }

  std::filesystem::path file_;
  std::shared_ptr<engine::sdl::SdlAudioBackend> device_;
  long long start_ = 0;
};

TEST_F(DiskAudioTest, TheMenuIsHeardAndDoesNotClip) {
  openMainMenu();
  play(2.0);
  const Recording r = recording();
  ASSERT_GT(r.seconds(), 1.9);
  report("main menu, music and all", r, 0.2, 2.0);
  EXPECT_GT(r.rms(0.2, 2.0), 0.02);
  expectUnclipped(r);
}

TEST_F(DiskAudioTest, SoundOffInTheSettingsIsSilence) {
  openMainMenu();
  double offAt = 0.0;
  play(2.0, [&](double t) {
    if (offAt == 0.0 && t >= 0.8) {
      EXPECT_EQ(engine::invokeButton("SettingsButton"), engine::ButtonPress::Clicked);
      EXPECT_EQ(engine::invokeButton("SoundOffButton"), engine::ButtonPress::Clicked);
      // Where the recording stands once the switch has acted (the progress save before the pause
      // may take a while on a loaded disk): every sample after this was mixed while paused.
      offAt = std::max(t, now());
    }
  });
  const Recording r = recording();
  report("main menu before sound off", r, 0.2, 0.8);
  report("main menu after sound off", r, offAt, 2.0);
  EXPECT_GT(r.rms(0.2, 0.8), 0.02);
  EXPECT_EQ(r.peak(offAt, 2.0), 0.0);
}

TEST_F(DiskAudioTest, MusicAtZeroLeavesOnlyTheEffects) {
  engine::Preferences::setInt(engine::VolumeSettings::kMusicKey, 0);
  engine::VolumeSettings::load();
  openMainMenu();
  double clickAt = 0.0;
  play(1.6, [&](double t) {
    if (clickAt == 0.0 && t >= 1.0) {
      EXPECT_EQ(engine::invokeButton("SettingsButton"), engine::ButtonPress::Clicked);
      // The click is mixed from the device's next buffer on, wherever the recording stands now.
      clickAt = std::max(t, now());
    }
  });
  const Recording r = recording();
  report("main menu, music at 0, before a click", r, 0.0, 1.0);
  report("main menu, music at 0, the click", r, clickAt, clickAt + 0.15);
  EXPECT_EQ(r.peak(0.0, 1.0), 0.0) << "the menu's music is all there is before the click";
  EXPECT_GT(r.peak(clickAt, clickAt + 0.15), 0.05) << "the click is heard";
  expectUnclipped(r);
}

TEST_F(DiskAudioTest, TheEnginesPitchRisesWithSpeedOverADrive) {
  loadSceneText(R"({"objects": [
    {"id": "g", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [400, 1, 8000]},
     "components": [{"type": "BoxCollider"}]},
    {"prefab": "cars/sedan.json", "id": "car", "name": "Car", "transform": {"position": [0, 0.6, 0]}}]})");
  auto* car = engine::GameObject::find("Car")->getComponent<engine::CarController>();
  engine::GameObject::find("Car")->getComponent<engine::DrivingControls>()->setEnabled(false);
  std::vector<double> speeds;
  play(5.0, [&](double t) {
    car->input.throttle = t >= 1.0 ? 1.0F : 0.0F;
    speeds.push_back(car->currentSpeed());
  });
  const Recording r = recording();
  report("car, idle", r, 0.3, 1.0);
  report("car, full throttle", r, 1.0, 5.0);
  // The engine loop's pulse rate is its pitch: 50 a second at playback speed 1.
  const double idle = r.pitch(0.4, 0.9, 25.0, 200.0);
  const double late = r.pitch(4.4, 4.9, 25.0, 200.0);
  std::printf("[sound] engine pulse rate: idle %.1f Hz, after 4 s of throttle %.1f Hz (%.0f km/h)\n", idle, late,
              speeds.back());
  EXPECT_NEAR(idle, 50.0 * 0.8, 6.0) << "idle at the idle pitch";
  EXPECT_GT(late, idle * 1.5) << "higher at speed";
  expectUnclipped(r);
}

// A train leaves 100 m from a listener standing at a level crossing: its horn (a chord on 233 Hz) is
// heard as it leaves, and the bell once the train is within the bell's reach (measured at the bell's
// second partial, 2360 Hz, above every harmonic of the horn).
TEST_F(DiskAudioTest, TheTrainsHornAndTheCrossingBellAreHeardAtTheCrossing) {
  loadSceneText(R"({"objects": [
    {"id": "ear", "name": "Ear", "transform": {"position": [100, 2, 10]}, "components": [{"type": "AudioListener"}]},
    {"id": "t", "name": "Train", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Train",
      "speed": 40, "acceleration": 0, "startDelay": 0.3, "distance": 400, "hornClip": "train_horn", "hornReach": 1}]},
    {"id": "x", "name": "Crossing", "transform": {"position": [100, 0, 0]},
     "components": [{"type": "CrossingBell", "bellClip": "crossing_bell", "reach": 45}]}]})");
  play(3.0);
  const Recording r = recording();
  report("railway, before the train leaves", r, 0.0, 0.25);
  report("railway, the horn as it leaves", r, 0.4, 1.2);
  report("railway, the bell as it passes", r, 1.7, 2.9);
  EXPECT_LT(r.peak(0.0, 0.25), 0.001) << "nothing sounds before the train leaves";
  const double horn = r.tone(233.0, 0.45, 1.2);
  const double third = r.tone(233.0 * 1.26, 0.45, 1.2);
  // Leaving at 0.3 s, the train is within 45 m of the crossing from 1.7 s.
  const double bellEarly = r.tone(2360.0, 0.45, 1.5);
  const double bell = r.tone(2360.0, 1.7, 2.9);
  std::printf("[sound] horn 233 Hz %.4f, its third %.4f; bell 2360 Hz before the train is near %.4f, after %.4f\n",
              horn, third, bellEarly, bell);
  EXPECT_GT(horn, 0.01);
  EXPECT_GT(third, 0.005) << "a chord, not one tone";
  EXPECT_GT(bell, 4.0 * bellEarly + 0.002) << "the bell rings once the train is near, not before";
  expectUnclipped(r);
}

TEST_F(DiskAudioTest, CountdownBeepsFallOnTheLastSecondsAndComeFasterAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(startLevelWithFiveSecondsLeft(engine::VolumeSettings::kMusicKey));
  // Then: the beep of 4, and two a second through 3, 2 and 1; the level is lost at 0 (not heard
  // here: the run stops just before).
  const double from = now();
  play(4.85);
  const Recording r = recording();
  // Beep onsets: 10 ms steps where the beeps' tones stand out, after a quiet step.
  std::vector<double> onsets;
  bool in = false;
  for (double t = from; t + 0.01 < r.seconds(); t += 0.01) {
    const double level = std::max(r.tone(880.0, t, t + 0.01), r.tone(1320.0, t, t + 0.01));
    const bool loud = level > 0.05;
    if (loud && !in) onsets.push_back(t - from);
    in = loud;
  }
  std::string list;
  for (double t : onsets) list += std::to_string(t).substr(0, 5) + " ";
  std::printf("[sound] countdown beeps at %s s after the clock showed 5\n", list.c_str());
  report("countdown, music at 0", r, from, r.seconds());
  ASSERT_EQ(onsets.size(), 7U) << list;
  // 4 | 3, 3.5 | 2, 2.5 | 1, 1.5: a second to the first fast beep, then half seconds.
  EXPECT_NEAR(onsets[1] - onsets[0], 1.0, 0.15);
  for (std::size_t i = 2; i < onsets.size(); ++i) EXPECT_NEAR(onsets[i] - onsets[i - 1], 0.5, 0.15) << i;
  // The last three seconds' beeps are the higher ones.
  EXPECT_GT(r.tone(1320.0, from + onsets[3], from + onsets[3] + 0.08),
            r.tone(880.0, from + onsets[3], from + onsets[3] + 0.08));
  EXPECT_GT(r.tone(880.0, from + onsets[0], from + onsets[0] + 0.08),
            r.tone(1320.0, from + onsets[0], from + onsets[0] + 0.08));
  expectUnclipped(r);
}

TEST_F(DiskAudioTest, TheMusicDucksUnderTheCountdownAndEffectsAtZeroLeaveOnlyTheMusic) {
  ASSERT_NO_FATAL_FAILURE(startLevelWithFiveSecondsLeft(engine::VolumeSettings::kEffectsKey));
  const double from = now();
  play(4.0);
  const Recording r = recording();
  // The beeps themselves are not heard (effects at 0), but the music makes way for them: one
  // beep at 1 s, then one every half second from 2 s on.
  const double before = r.rms(from + 0.1, from + 0.95);
  const double ducked = r.rms(from + 2.3, from + 3.9);
  report("level music before the countdown", r, from + 0.1, from + 0.95);
  report("level music under the countdown", r, from + 2.3, from + 3.9);
  EXPECT_GT(before, 0.02) << "the level's music is heard";
  EXPECT_LT(ducked, before * 0.65) << "and lowered under the beeps";
  EXPECT_GT(ducked, 0.0) << "but not cut";
  expectUnclipped(r);
}

#else

TEST(DiskAudio, NeedsTheWindowBackend) {
  GTEST_SKIP() << "built without SDL: no audio device to record";
}

#endif

}  // namespace
