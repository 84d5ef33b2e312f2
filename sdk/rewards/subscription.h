#pragma once
// The token that a subscription to a reward event returns: the only way to unsubscribe that
// handler later (handlers are functions, which cannot be compared).
#include <cstdint>

namespace sdk::rewards {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::uint64_t id) : id_(id) {}
  [[nodiscard]] std::uint64_t id() const { return id_; }
  [[nodiscard]] bool empty() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(Subscription a, Subscription b) { return a.id_ == b.id_; }

 private:
  std::uint64_t id_ = 0;
};

}  // namespace sdk::rewards
