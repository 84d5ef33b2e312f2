#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_table.h"
#include "engine/audio/clip_synthesis.h"

namespace {

// Every clip the game ships is heard (not silent), stays inside full scale, and a loop's two ends
// meet (no click at the seam).
TEST(ClipSynthesis, EveryShippedClipIsAudibleUnclippedAndLoopsMeet) {
  engine::AudioClipTable::reload();
  const auto clips = engine::AudioClipTable::all();
  ASSERT_GE(clips.size(), 10U);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->name);
    const auto pcm = engine::synthesiseClip(*clip);
    ASSERT_FALSE(pcm.empty());
    double sum = 0.0;
    float peak = 0.0F;
    for (float s : pcm) {
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(s));
    }
    const double rms = std::sqrt(sum / static_cast<double>(pcm.size()));
    EXPECT_GT(rms, 0.01);
    EXPECT_LT(peak, 1.0F);
    if (clip->attack == 0.0F && clip->release == 0.0F && clip->name.rfind("music", 0) != 0) {
      // A continuous loop: the jump across the seam is no bigger than the clip's own steps.
      float step = 0.0F;
      for (std::size_t i = 1; i < pcm.size(); ++i) step = std::max(step, std::abs(pcm[i] - pcm[i - 1]));
      EXPECT_LE(std::abs(pcm.front() - pcm.back()), step * 1.01F);
    }
  }
}

}  // namespace
