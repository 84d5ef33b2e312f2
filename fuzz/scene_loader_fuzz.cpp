// The scene loader on any bytes: it reports errors or builds objects, and never crashes or hangs.
// A text it accepts must be accepted again (loading has no hidden state that a first load changes).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/serial/scene_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::scratchDir();  // silences the log
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = engine::SceneLoader::loadText(text, "fuzz.json");
  if (first.ok()) {
    const auto second = engine::SceneLoader::loadText(text, "fuzz.json");
    fuzz::check(second.ok() && second.roots.size() == first.roots.size(),
                "an accepted scene is refused the second time");
  }
  return 0;
}
