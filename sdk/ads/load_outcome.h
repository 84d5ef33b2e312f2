#pragma once
// How one ad load ends in the simulation: an ad was found (fill), none was (no fill), or the
// request failed with an SDK error code.
namespace sdk::ads {

struct LoadOutcome {
  enum class Kind { Fill, NoFill, Failure };
  Kind kind = Kind::Fill;
  int errorCode = 0;  // for Failure: a code of the configuration's error table

  [[nodiscard]] static LoadOutcome fill() { return {Kind::Fill, 0}; }
  [[nodiscard]] static LoadOutcome noFill() { return {Kind::NoFill, 0}; }
  [[nodiscard]] static LoadOutcome failure(int code) { return {Kind::Failure, code}; }
};

}  // namespace sdk::ads
