#pragma once
namespace engine {

// Restart jumps back to the start value at each loop; Yoyo runs every second loop backwards.
enum class LoopType { Restart, Yoyo };

}  // namespace engine
