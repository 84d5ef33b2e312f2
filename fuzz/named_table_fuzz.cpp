// The named tables (sprites, sound clips) on any bytes: reading never throws, a file that cannot be
// read leaves an empty table with the reason, and a record that is refused is skipped, never half
// taken.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip_table.h"
#include "engine/core/assets.h"
#include "engine/ui/sprite_table.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& root = fuzz::scratchDir();
  fuzz::emptyScratchDir();
  std::filesystem::create_directories(root / "ui");
  std::filesystem::create_directories(root / "audio");
  std::ofstream(root / "ui" / "sprites.json", std::ios::binary) << bytes;
  std::ofstream(root / "audio" / "clips.json", std::ios::binary) << bytes;
  Assets::setRoot(root);
  SpriteTable::reload();
  AudioClipTable::reload();

  for (const std::string& name : SpriteTable::names()) {
    auto sprite = SpriteTable::find(name);
    fuzz::check(sprite != nullptr && !sprite->name.empty(), "a listed sprite is missing or unnamed");
  }
  for (const auto& clip : AudioClipTable::all()) {
    fuzz::check(clip != nullptr && !clip->name.empty(), "a listed clip is missing or unnamed");
    fuzz::check(AudioClipTable::find(clip->name) != nullptr, "a listed clip cannot be found");
  }
  if (SpriteTable::names().empty() && AudioClipTable::all().empty()) {
    // Nothing taken: either the file said nothing, or it was refused with a reason.
    (void)SpriteTable::loadError();
  }
  return 0;
}
