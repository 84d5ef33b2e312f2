#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_table.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/count_ticks.h"
#include "engine/ui/label.h"
#include "support/engine_test.h"

using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using Kind = engine::HeadlessAudioBackend::Kind;

namespace {

class AudioMixTest : public testing_support::EngineTest {
 protected:
  static AudioSystem& audio() { return AudioSystem::instance(); }
  static int plays(const std::string& clip) {
    int n = 0;
    for (const auto& c : AudioSystem::headless()->calls()) n += c.kind == Kind::Play && c.clip == clip ? 1 : 0;
    return n;
  }
  // The voice the backend was last asked to start for this clip.
  static engine::AudioBackend::VoiceId voiceOf(const std::string& clip) {
    engine::AudioBackend::VoiceId id = 0;
    for (const auto& c : AudioSystem::headless()->calls()) {
      if (c.kind == Kind::Play && c.clip == clip) id = c.voice;
    }
    return id;
  }
  static AudioSource& music(const std::string& name, const std::string& clip) {
    auto& s = GameObject::create(name).addComponent<AudioSource>();
    s.clip = engine::AudioClip::find(clip);
    s.loop = true;
    s.play();
    return s;
  }
};

TEST_F(AudioMixTest, TheSameTuneRunsOnAcrossASceneChangeAndANewOneCrossfades) {
  AudioSource& first = music("MenuMusic", "music_menu");
  frames(30);
  const float at = first.time();
  GameObject::destroy(&first.gameObject());
  frames(1);
  // The next scene's menu music takes the fading voice over: no new start, no jump back.
  AudioSource& second = music("MenuMusic2", "music_menu");
  EXPECT_EQ(plays("music_menu"), 1);
  EXPECT_TRUE(second.isPlaying());
  EXPECT_GT(second.time(), at);

  // A different tune: the old one fades out over the crossfade while the new one fades in.
  GameObject::destroy(&second.gameObject());
  frames(1);
  AudioSource& level = music("LevelMusic", "music_level");
  frames(30);
  const auto out = voiceOf("music_menu");
  const auto in = voiceOf("music_level");
  EXPECT_EQ(audio().voiceCount(), 2U);
  EXPECT_GT(audio().sentVolume(out), 0.3F);
  EXPECT_LT(audio().sentVolume(out), 0.7F);
  EXPECT_NEAR(audio().sentVolume(in), 1.0F - audio().sentVolume(out), 0.05F);
  frames(40);
  EXPECT_EQ(audio().voiceCount(), 1U);
  EXPECT_TRUE(level.isPlaying());
  EXPECT_FLOAT_EQ(audio().sentVolume(in), 1.0F);
}

TEST_F(AudioMixTest, ADeviceThatOpensLateTakesOverWhatPlays) {
  AudioSource& tune = music("MenuMusic", "music_menu");
  frames(30);
  // The window's sound device opens after the first frame: the music must go on there.
  auto device = std::make_shared<engine::HeadlessAudioBackend>();
  AudioSystem::setBackend(device);
  ASSERT_EQ(device->calls().size(), 2U);
  EXPECT_EQ(device->calls()[1].kind, Kind::Play);
  EXPECT_EQ(device->calls()[1].clip, "music_menu");
  EXPECT_TRUE(tune.isPlaying());
  AudioSystem::setBackend(nullptr);
}

TEST_F(AudioMixTest, MusicAndEffectsVolumesApartAndBeepsDuckTheMusic) {
  AudioSource& tune = music("Music", "music_level");
  auto& fx = GameObject::create("FX").addComponent<AudioSource>();
  audio().setOutputVolume(AudioOutput::Music, 0.0F);
  audio().setOutputVolume(AudioOutput::Effects, 0.5F);
  fx.playOneShot(engine::AudioClip::find("click"));
  frames(1);
  const auto tuneVoice = voiceOf("music_level");
  EXPECT_FLOAT_EQ(audio().sentVolume(voiceOf("click")), 0.5F) << "the click at the effects volume";
  EXPECT_FLOAT_EQ(audio().sentVolume(tuneVoice), 0.0F) << "music off";

  audio().setOutputVolume(AudioOutput::Music, 1.0F);
  frames(1);
  EXPECT_FLOAT_EQ(audio().sentVolume(tuneVoice), 1.0F);
  fx.playOneShot(engine::AudioClip::find("countdown_beep"));
  frames(6);
  EXPECT_NEAR(audio().duck(), AudioSystem::kDuckLevel, 1e-4);
  EXPECT_NEAR(audio().sentVolume(tuneVoice), AudioSystem::kDuckLevel, 1e-4);
  frames(30);
  EXPECT_NEAR(audio().duck(), AudioSystem::kDuckLevel, 1e-4) << "held down a moment after the beep";
  frames(60);
  EXPECT_FLOAT_EQ(audio().duck(), 1.0F) << "back up once the beep is over";
  EXPECT_TRUE(tune.isPlaying());
}

TEST_F(AudioMixTest, EveryPressClicksOnceWhetherOrNotTheSceneBindsAClick) {
  loadSceneText(R"({"objects": [
    {"id": "click", "name": "ClickSound", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]},
    {"name": "Bound", "components": [{"type": "Button", "onClick": [
      {"target": "#click", "component": "AudioSource", "method": "Play"}]}]},
    {"name": "Plain", "components": [{"type": "Button"}]},
    {"name": "Off", "components": [{"type": "Button", "interactable": false}]}]})");
  GameObject::find("Bound")->getComponent<engine::Button>()->click();
  EXPECT_EQ(plays("click"), 1);
  frames(1);
  GameObject::find("Plain")->getComponent<engine::Button>()->click();
  EXPECT_EQ(plays("click"), 2);
  GameObject::find("Off")->getComponent<engine::Button>()->click();
  EXPECT_EQ(plays("click"), 2);
}

TEST_F(AudioMixTest, ACoinCounterTicksAsItGrowsAndNotForItsFirstValue) {
  auto& object = GameObject::create("Coins");
  auto& label = object.addComponent<engine::Label>();
  label.text = "120";
  auto& ticks = object.addComponent<engine::CountTicks>();
  ticks.fromZero = false;
  frames(5);
  EXPECT_EQ(ticks.ticks(), 0);
  label.text = "121";  // one step of a count-up
  frames(5);
  EXPECT_EQ(ticks.ticks(), 1);
  label.text = "1121";  // a jump: a run of ticks
  frames(60);
  EXPECT_GT(ticks.ticks(), 5);
  EXPECT_LE(ticks.ticks(), 1 + ticks.maxTicks);
  EXPECT_EQ(plays("coin_tick"), ticks.ticks());
  label.text = "-";  // not a number: nothing
  const int before = ticks.ticks();
  frames(30);
  EXPECT_EQ(ticks.ticks(), before);
}

}  // namespace
