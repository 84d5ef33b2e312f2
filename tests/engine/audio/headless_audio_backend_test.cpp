#include "engine/audio/headless_audio_backend.h"

#include <gtest/gtest.h>

namespace {

// A headless game sets volumes every frame for hours: the record keeps the latest calls only.
TEST(HeadlessAudioBackend, TheRecordKeepsTheLatestCallsAndStaysBounded) {
  engine::HeadlessAudioBackend backend;
  const std::size_t total = 3 * engine::HeadlessAudioBackend::kMaxCalls + 7;
  for (std::size_t i = 0; i < total; ++i) backend.setVolume(1, static_cast<float>(i));
  ASSERT_LE(backend.calls().size(), engine::HeadlessAudioBackend::kMaxCalls);
  EXPECT_GE(backend.calls().size(), engine::HeadlessAudioBackend::kMaxCalls / 2);
  EXPECT_FLOAT_EQ(backend.calls().back().value, static_cast<float>(total - 1));
  // In order, with nothing missing between the oldest kept and the latest.
  const auto& calls = backend.calls();
  for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_FLOAT_EQ(calls[i].value, calls[i - 1].value + 1.0F);
}

}  // namespace
