#pragma once
// No window, no device: every frame is exactly `frameTime` long, so a run repeats exactly.
#include "engine/backend/backend.h"

namespace engine {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(float frameTime = 1.0F / 60.0F) : frameTime_(frameTime) {}
  [[nodiscard]] std::string name() const override { return "headless"; }
  bool pollEvents() override { return true; }
  [[nodiscard]] float frameTime() override { return frameTime_; }
  // A headless run has no picture; it writes a small image of the UI reference size's aspect in
  // the clear colour so that tools that expect a file get one.
  bool screenshot(const std::filesystem::path& file) override;

 private:
  float frameTime_;
};

}  // namespace engine
