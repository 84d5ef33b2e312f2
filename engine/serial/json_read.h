#pragma once
// The one way JSON read from disk (scenes, prefabs, the named tables, the preference store, the
// progress record, the SDKs' configuration) becomes a tree. It never throws: a text that is too
// deeply nested, not JSON, or holds a number beyond a double's range comes back as an error with
// its place (line and column, counted from 1) and the reason, and the caller reports it with the
// file's name and carries on with its defaults.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/serial/fields.h"
#include "engine/serial/json_limits.h"

namespace engine {

struct JsonRead {
  Json value;          // null when the text was refused
  std::string reason;  // empty when the text was read
  std::size_t line = 0;
  std::size_t column = 0;

  [[nodiscard]] bool ok() const { return reason.empty(); }
  // "<reason> (line 3, column 14)", for the caller to put after the file's name.
  [[nodiscard]] std::string error() const;
};

[[nodiscard]] JsonRead readJsonText(std::string_view text, int maxDepth = kMaxJsonDepth) noexcept;

}  // namespace engine
