/*
 * Plays a level whose countdown object carries a beeper, and checks when its beeps fall, which
 * clip each one uses and that a pause silences them. The scene is the shared level text with the
 * components spliced in, and the tests move the level clock close to its end. The beeps are then
 * read from the audio source's list of one-shots.
 */
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "game/gameplay/countdown_beeps.h"
#include "level_fixture.h"

namespace gameplay_test {
namespace {

std::string withBeeper() {
  std::string scene = kLevelScene;
  const std::string plain = R"({"id": "countdown", "name": "CountDown", "active": false})";
  // The search text must match the level scene character for character; if it is not found,
  // replace throws std::out_of_range.
  const auto at = scene.find(plain);
  scene.replace(at, plain.size(), R"({"id": "countdown", "name": "CountDown", "active": false, "components": [
    {"type": "AudioSource", "clip": "countdown_beep", "playOnAwake": false}, {"type": "CountdownBeeps"}]})");
  return scene;
}

class CountdownBeepsTest : public LevelTest {};

TEST_F(CountdownBeepsTest, OneASecondFromTenThenTwiceASecondHigherThroughTheLastThree) {
  zelko_GameController& c = play(1, 1, withBeeper());
  // Jump to shortly before the last ten seconds; the next tick shows 13.
  c.LevelTime = 14.0F;
  // Shots are stamped with frame numbers, so times are counted from this frame and divided by 60
  // to give seconds.
  const long long start = engine::Time::frameCount();
  // Longer than the 14 seconds left, so the level also runs out, which the status check at the end
  // relies on.
  gameSeconds(16);
  auto* source = c.SFX_Elements.CountDown->getComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  std::vector<double> at;
  std::vector<std::string> clips;
  for (const auto& shot : source->oneShots()) {
    at.push_back(static_cast<double>(shot.frame - start) / 60.0);
    clips.push_back(shot.clip.name());
  }
  // 10 .. 4: seven beeps a second apart; 3, 2, 1: two each, half a second apart.
  ASSERT_EQ(at.size(), 13U);
  // Seven gaps: six between the beeps for 10 to 4, and one from 4 to the first beep of 3.
  for (std::size_t i = 1; i < 8; ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, 0.05) << i;
  // Steps by two to compare each second beep with its partner: 7 and 8, 9 and 10, 11 and 12.
  for (std::size_t i = 8; i < at.size(); i += 2) EXPECT_NEAR(at[i] - at[i - 1], 0.5, 0.05) << i;
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(clips[i], "countdown_beep");
  for (std::size_t i = 7; i < clips.size(); ++i) EXPECT_EQ(clips[i], "countdown_beep_final");
  EXPECT_EQ(gm().GameStatus, GameManager::kLoose);
}

TEST_F(CountdownBeepsTest, APausedGameHoldsTheBeeps) {
  zelko_GameController& c = play(1, 1, withBeeper());
  // Already inside the last ten seconds, so beeps are due at once.
  c.LevelTime = 6.0F;
  gameSeconds(2);
  auto* source = c.SFX_Elements.CountDown->getComponent<engine::AudioSource>();
  c.PauseGame();
  frames(1);  // a tick just before the pause still beeps
  const auto before = source->oneShots().size();
  EXPECT_GE(before, 1U);
  // Five seconds' worth of frames, in which a running countdown would have beeped again.
  frames(300);
  EXPECT_EQ(source->oneShots().size(), before);
}

}  // namespace
}  // namespace gameplay_test
