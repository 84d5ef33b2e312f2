#include "engine/serial/sha256.h"

#include <array>

#include <nettle/sha2.h>

namespace engine {

// Nettle's SHA-256: the same library, built from the same Debian source, serves the desktop and
// the browser build, so both compute a progress file's digest with one implementation.
std::string sha256Hex(std::string_view bytes) {
  sha256_ctx ctx{};
  sha256_init(&ctx);
  sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&ctx, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (const std::uint8_t b : digest) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0f]);
  }
  return out;
}

}  // namespace engine
