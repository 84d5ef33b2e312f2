#include "engine/serial/json_read.h"

#include <exception>
#include <optional>

#include <fmt/format.h>

namespace engine {
namespace {

// Where the first array or object nested deeper than `maxDepth` opens (a byte offset), if any.
std::optional<std::size_t> firstTooDeep(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

constexpr int kNumberOverflow = 406;

// Takes the parser's first error and where it happened; every other event is accepted as it comes.
struct ErrorPlace final : nlohmann::json_sax<Json> {
  std::size_t position = 0;
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) override {
    // The parser stands just past the character it refused. A number out of range is refused
    // whole, so its place is where the number begins.
    const std::size_t back = e.id == kNumberOverflow ? token.size() : 1;
    position = at >= back ? at - back : 0;
    message = e.what();
    return false;
  }
};

void place(JsonRead& out, std::string_view text, std::size_t offset) {
  out.line = 1;
  out.column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++out.line;
      out.column = 1;
    } else {
      ++out.column;
    }
  }
}

// The parser's messages start with its own tag ("[json.exception.parse_error.101] parse error at
// line 1, column 4: "); the place is ours to give, so only the reason after it is kept.
std::string reasonOf(const std::string& message) {
  std::string_view m = message;
  if (const auto tag = m.find("] "); tag != std::string_view::npos) m.remove_prefix(tag + 2);
  if (const auto colon = m.find(": "); m.starts_with("parse error") && colon != std::string_view::npos) {
    m.remove_prefix(colon + 2);
  }
  return std::string(m);
}

}  // namespace

std::string JsonRead::error() const {
  if (ok()) return {};
  return fmt::format("{} (line {}, column {})", reason, line, column);
}

JsonRead readJsonText(std::string_view text, int maxDepth) noexcept {
  JsonRead out;
  try {
    // Deep nesting is refused before the parser builds the tree (and tears it down) recursively.
    if (const auto deep = firstTooDeep(text, maxDepth)) {
      out.reason = fmt::format("nested deeper than {} levels", maxDepth);
      place(out, text, *deep);
      return out;
    }
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!value.is_discarded()) {
      out.value = std::move(value);
      return out;
    }
    // Refused: a second, flat pass finds where and why (a syntax error, or a number such as 1e999
    // beyond a double's range).
    ErrorPlace where;
    Json::sax_parse(text, &where);
    out.reason = where.message.empty() ? "not valid JSON" : "not valid JSON: " + reasonOf(where.message);
    place(out, text, where.position);
  } catch (const std::exception& e) {
    out.value = nullptr;
    out.reason = e.what();
    place(out, text, 0);
  } catch (...) {
    out.value = nullptr;
    out.reason = "could not be read";
    place(out, text, 0);
  }
  return out;
}

}  // namespace engine
