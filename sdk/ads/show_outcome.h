#pragma once
// How one show of a loaded full-screen ad begins in the simulation: it opens, or it fails with an
// SDK error code (the ad is then used up and a new one is loaded).
namespace sdk::ads {

struct ShowOutcome {
  bool opens = true;
  int errorCode = 0;

  [[nodiscard]] static ShowOutcome open() { return {true, 0}; }
  [[nodiscard]] static ShowOutcome failure(int code) { return {false, code}; }
};

}  // namespace sdk::ads
