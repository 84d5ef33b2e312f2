#include "engine/serial/json_limits.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonDepthWithin, CountsArraysAndObjectsButNotStrings) {
  struct Case {
    std::string text;
    int maxDepth;
    bool within;
  };
  const Case cases[] = {
      {"", 64, true},
      {"42", 0, true},
      {"[]", 1, true},
      {"[]", 0, false},
      {nested(64), 64, true},
      {nested(65), 64, false},
      {R"({"a":{"b":[{"c":1}]}})", 4, true},
      {R"({"a":{"b":[{"c":1}]}})", 3, false},
      // Brackets inside strings, escaped quotes included, are text.
      {R"(["[[[[", "\"[[[[", "\\"])", 1, true},
      {R"(["\\", [1]])", 1, false},
      // Closing brackets with nothing open must not hide what comes after them.
      {"]]]][[[", 2, false},
      // Not JSON at all: still only a question of depth.
      {"{[{[", 4, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::jsonDepthWithin(c.text, c.maxDepth), c.within) << c.text.substr(0, 40) << " max " << c.maxDepth;
  }
}

TEST(JsonDepthWithin, RefusesAHundredThousandLevelsWithoutRecursing) {
  EXPECT_FALSE(engine::jsonDepthWithin(nested(100000)));
  EXPECT_FALSE(engine::jsonDepthWithin(nested(100000, '{', '}')));
  // An unterminated string swallows the rest of the text.
  EXPECT_TRUE(engine::jsonDepthWithin("\"" + nested(100000)));
}

}  // namespace
