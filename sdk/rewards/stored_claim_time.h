#pragma once
// A claim time kept in the preference store as 64-bit seconds since the epoch, under one key.
// Reading it applies the services' one rule about time: a stored time later than the clock's now
// (the clock was set back, or the value was written by a clock running ahead) is moved to now and
// written back, so the countdown that starts from it restarts instead of paying out early or twice.
// A time before the epoch (the smallest 64-bit value above all) is no claim time: it reads as none,
// with a warning.
#include <cstdint>
#include <optional>
#include <string>

namespace sdk::rewards {

class StoredClaimTime {
 public:
  // The stored time, no later than `now`; nothing when no claim has been stored.
  [[nodiscard]] static std::optional<std::int64_t> read(const std::string& key, std::int64_t now);
  // Stores `seconds` and saves the preference store at once.
  static void write(const std::string& key, std::int64_t seconds);
  // Forgets the stored time and saves the preference store at once.
  static void forget(const std::string& key);
};

}  // namespace sdk::rewards
