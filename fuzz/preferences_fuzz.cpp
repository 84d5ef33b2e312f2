// The preference store on any bytes: whatever text it accepts prints and reads back as the same
// values, and opening any file leaves a file that opens cleanly with the same values.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/app/preferences.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using engine::Preferences;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path file = fuzz::scratchDir() / Preferences::kFileName;

  fuzz::emptyScratchDir();
  Preferences::open(file);
  if (Preferences::loadText(bytes)) {
    const std::string printed = Preferences::serialized();
    fuzz::check(Preferences::loadText(printed), "printed store does not parse");
    fuzz::check(Preferences::serialized() == printed, "printed store reads back different");
  }

  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  Preferences::open(file);
  const std::string loaded = Preferences::serialized();
  Preferences::save();
  Preferences::open(file);
  fuzz::check(Preferences::serialized() == loaded, "saved store reopens different");
  Preferences::close();
  return 0;
}
