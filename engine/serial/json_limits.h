#pragma once
// Limits that every JSON text from disk is held to before it is parsed. Our files are a few levels
// deep; a text nested thousands deep is damaged or hostile, and walking or destroying such a tree
// recursively could exhaust the stack. The check itself is a flat scan, so any depth is safe to ask
// about.
#include <string_view>

namespace engine {

inline constexpr int kMaxJsonDepth = 64;

// True when no array or object in `text` is nested deeper than `maxDepth` (the outermost one is
// depth 1). Brackets inside strings do not count. The text need not be valid JSON: this only
// decides whether it is safe to hand to the parser.
[[nodiscard]] bool jsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
