#include "sdk/rewards/stored_claim_time.h"

#include "engine/app/preferences.h"
#include "engine/core/log.h"

namespace sdk::rewards {

std::optional<std::int64_t> StoredClaimTime::read(const std::string& key, std::int64_t now) {
  if (!engine::Preferences::hasKey(key)) return std::nullopt;
  const std::int64_t stored = engine::Preferences::getInt64(key, now);
  // No claim was ever made before 1970: such a time (the smallest 64-bit value above all) is damage,
  // and counting from it would lock the reward for ages or overflow.
  if (stored < 0) {
    engine::log::warning("Reward claim time {} under {} is not a time; read as no claim", stored, key);
    return std::nullopt;
  }
  if (stored <= now) return stored;
  engine::log::warning("Reward claim time under {} lies in the future; its countdown restarts now", key);
  write(key, now);
  return now;
}

void StoredClaimTime::write(const std::string& key, std::int64_t seconds) {
  engine::Preferences::setInt64(key, seconds);
  (void)engine::Preferences::save();  // a failed save is logged by the store; the value stays in memory
}

void StoredClaimTime::forget(const std::string& key) {
  engine::Preferences::deleteKey(key);
  (void)engine::Preferences::save();
}

}  // namespace sdk::rewards
