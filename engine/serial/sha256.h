#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as 64 lowercase hexadecimal digits: every byte written as
// two digits, high nibble first. The progress file's digest uses this exact text form, so it must
// never change: a file stamped with another form would no longer verify.
#include <string>
#include <string_view>

namespace engine {

[[nodiscard]] std::string sha256Hex(std::string_view bytes);

}  // namespace engine
