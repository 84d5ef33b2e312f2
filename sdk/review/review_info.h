#pragma once
// What a successful review-info request hands back: an opaque ticket for one launch of the
// review flow. A ticket is good for one launch only.
#include <cstdint>

namespace sdk::review {

class ReviewInfo {
 public:
  explicit ReviewInfo(std::uint64_t id) : id_(id) {}
  [[nodiscard]] std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
};

}  // namespace sdk::review
