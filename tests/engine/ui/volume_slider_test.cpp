/*
 * Follows a volume from the slider to the audio output and the preferences store, and back again
 * after a simulated restart. Volumes are stored as whole numbers from 0 to 100 and heard as 0 to
 * 1.
 */
#include <gtest/gtest.h>

#include "engine/app/preferences.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/volume_settings.h"
#include "engine/ui/slider.h"
#include "support/engine_test.h"

using engine::AudioOutput;
using engine::AudioSystem;
using engine::Preferences;

namespace {

class VolumeSliderTest : public testing_support::EngineTest {
 protected:
  // The scene gives the slider 100, so a 30 read after a reload must come from the kept setting.
  engine::Slider& load() {
    loadSceneText(R"({"objects": [
      {"name": "MusicVolumeSlider", "components": [
        {"type": "Slider", "minValue": 0, "maxValue": 100, "wholeNumbers": true, "value": 100},
        {"type": "VolumeSlider", "output": "Music"}]}]})");
    frames(1);
    return *engine::GameObject::find("MusicVolumeSlider")->getComponent<engine::Slider>();
  }
};

TEST_F(VolumeSliderTest, MovingTheSliderIsHeardAtOnceAndKeptAcrossARestart) {
  engine::Slider& slider = load();
  slider.setValue(30.0F);
  frames(1);
  EXPECT_FLOAT_EQ(AudioSystem::instance().outputVolume(AudioOutput::Music), 0.3F);
  EXPECT_FLOAT_EQ(AudioSystem::instance().outputVolume(AudioOutput::Effects), 1.0F);
  EXPECT_FALSE(Preferences::hasKey(engine::VolumeSettings::kMusicKey)) << "not written while it may still move";
  // Half a second without movement is enough for the value to be written.
  seconds(0.5F);
  EXPECT_EQ(Preferences::getInt(engine::VolumeSettings::kMusicKey), 30);

  // A restart: the store is read again from its file and the slider shows the kept value.
  const auto file = Preferences::file();
  Preferences::close();
  // Music is put back to full, so that the 0.3 below can only come from the reopened store.
  AudioSystem::instance().setOutputVolume(AudioOutput::Music, 1.0F);
  Preferences::open(file);
  engine::VolumeSettings::load();
  EXPECT_FLOAT_EQ(AudioSystem::instance().outputVolume(AudioOutput::Music), 0.3F);
  EXPECT_FLOAT_EQ(load().value(), 30.0F);
}

TEST_F(VolumeSliderTest, AStoredValueOutOfRangeIsTakenAsTheNearestEnd) {
  struct Case {
    int stored;
    float heard;
  };
  // 250 is taken as 100 and heard as 1, -5 as 0, and 55 lies in range and gives 0.55.
  for (const Case c : {Case{250, 1.0F}, Case{-5, 0.0F}, Case{55, 0.55F}}) {
    Preferences::setInt(engine::VolumeSettings::kEffectsKey, c.stored);
    engine::VolumeSettings::load();
    EXPECT_FLOAT_EQ(AudioSystem::instance().outputVolume(AudioOutput::Effects), c.heard) << c.stored;
  }
}

}  // namespace
