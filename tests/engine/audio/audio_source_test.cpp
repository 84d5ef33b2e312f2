/*
 * Plays clips through an AudioSource on a headless backend and checks the result from two sides:
 * what the source reports, such as isPlaying() and time(), and which calls the backend recorded. A
 * fixture registers a half-second clip and makes the source; playback then advances as a test runs
 * frames. Later tests load scene text to cover activation, scene changes and bad clip names, and
 * the last one checks synthesised samples with no engine set up.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip_table.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/serial/scene_loader.h"
#include "support/engine_test.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::HeadlessAudioBackend;
using Kind = engine::HeadlessAudioBackend::Kind;

namespace {

class AudioTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::AudioClipData beep;
    beep.name = "test_beep";
    beep.length = 0.5F;
    engine::AudioClipTable::add(beep);
    clip = AudioClip::find("test_beep");
    ASSERT_TRUE(clip);
    // The object owns the component; the fixture just borrows the pointer and must not delete it.
    source = &GameObject::create("FX").addComponent<AudioSource>();
  }
  static HeadlessAudioBackend& backend() { return *engine::AudioSystem::headless(); }
  // Counts what the record still holds. The record is bounded, so an exact count suits tests that
  // make few calls.
  static int count(Kind kind) {
    int n = 0;
    for (const auto& c : backend().calls()) n += c.kind == kind ? 1 : 0;
    return n;
  }
  AudioClip clip;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsAreRecordedAndLeaveTheMainClipAlone) {
  source->volume = 0.5F;
  source->playOneShot(clip);
  source->playOneShot(clip, 0.5F);
  ASSERT_EQ(source->oneShots().size(), 2U);
  EXPECT_EQ(source->oneShots()[1].clip.name(), "test_beep");
  EXPECT_FLOAT_EQ(source->oneShots()[1].volumeScale, 0.5F);
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(count(Kind::Play), 2);
  // Index 1 is the second play: 0.5 x 0.5 = 0.25. The first one, with no scale given, is at index
  // 0.
  EXPECT_FLOAT_EQ(backend().calls()[1].value, 0.25F);  // source volume x one-shot scale

  // A disabled source plays nothing and records nothing.
  source->setEnabled(false);
  source->playOneShot(clip);
  EXPECT_EQ(source->oneShots().size(), 2U);
}

TEST_F(AudioTest, AClipPlaysForItsLengthOnRealTimeAndTheGlobalPauseHoldsIt) {
  source->clip = clip;
  source->play();
  engine::Time::setTimeScale(0.0F);  // a paused game does not stop the sound
  frames(15);                        // 0.25 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25F, 1e-4);

  // Sixty frames are a full second, twice the clip's length, so a clip that kept running would
  // have ended. A held clip still counts as playing.
  AudioListener::setPause(true);
  frames(60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25F, 1e-4);
  EXPECT_TRUE(backend().paused());

  AudioListener::setPause(false);
  // 15 + 14 = 29 frames are about 0.483 s, just short of the end; the 30th reaches 0.5 s. That
  // natural end reaches the backend as a single Stop.
  frames(14);
  EXPECT_TRUE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(count(Kind::Stop), 1);
}

TEST_F(AudioTest, LoopsWrapAndStopEndsThemAndPitchChangesTheSpeed) {
  source->clip = clip;
  source->loop = true;
  source->pitch = 2.0F;
  source->play();
  frames(21);  // 0.35 s at double speed: 0.7 s into a 0.5 s loop
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2F, 1e-4);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeAndMuteChangesReachTheBackendOncePerChange) {
  source->clip = clip;
  source->loop = true;
  source->play();
  source->volume = 0.3F;
  // The second frame matters: the volume is unchanged by then, so a backend call made every frame
  // would show up as a duplicate in the list.
  frames(2);
  source->mute = true;
  frames(2);
  std::vector<float> volumes;
  for (const auto& c : backend().calls()) {
    if (c.kind == Kind::Volume) volumes.push_back(c.value);
  }
  EXPECT_EQ(volumes, (std::vector<float>{0.3F, 0.0F}));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectIsShownAndHidingStopsIt) {
  loadSceneText(R"({"objects": [{"name": "Music", "active": false, "components": [
    {"type": "AudioSource", "clip": "music_level", "loop": true}]}]})");
  GameObject* music = GameObject::find("Music");
  EXPECT_EQ(music, nullptr);  // inactive objects are not found by name
  // Passing true includes inactive objects, which the search by name leaves out.
  auto* src = GameObject::findObjectOfType<AudioSource>(true);
  ASSERT_NE(src, nullptr);
  EXPECT_FALSE(src->isPlaying());
  src->gameObject().setActive(true);
  EXPECT_TRUE(src->isPlaying());
  src->gameObject().setActive(false);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, TheGlobalPauseOutlivesASceneChange) {
  loadSceneText(R"({"objects": []})", "First");
  AudioListener::setPause(true);
  loadSceneText(R"({"objects": []})", "Next");
  frames(2);
  EXPECT_EQ(engine::SceneManager::activeScene().name(), "Next");
  EXPECT_TRUE(AudioListener::pause());
}

TEST_F(AudioTest, ClipsAreNamedAndAnUnknownNameIsALoadError) {
  EXPECT_TRUE(engine::AudioClipTable::loadError().empty()) << engine::AudioClipTable::loadError();
  // Calls the loader directly to read its error list. The second argument is the name that the
  // message starts with, followed by the path to the bad field.
  const auto bad = engine::SceneLoader::loadText(
      R"({"objects": [{"components": [{"type": "AudioSource", "clip": "clck"}]}]})", "t.json");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.errors.front(), "t.json: objects[0].components[0].clip: unknown audio clip \"clck\"");
  EXPECT_TRUE(AudioClip::find("click"));
}

TEST(AudioClipData, SynthesisedSamplesFitTheRecipe) {
  engine::AudioClipData d;
  d.length = 0.1F;
  d.frequency = 8000;
  d.gain = 0.5F;
  const std::vector<float> pcm = d.synthesise();
  // 0.1 s at 8000 samples a second makes 800 samples.
  ASSERT_EQ(pcm.size(), 800U);
  float peak = 0.0F;
  for (float s : pcm) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 0.5F + 1e-6F);
  // The lower bound keeps a silent or far too quiet buffer from passing the peak check above.
  EXPECT_GT(peak, 0.4F);
  EXPECT_EQ(pcm.front(), 0.0F);  // the attack ramp starts from silence
}

}  // namespace
