#include "engine/serial/json_read.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Every JSON text from disk goes through readJsonText: nothing it is given throws, and a refusal
// says where and why.
TEST(ReadJsonText, ReturnsTheTreeOrAnErrorWithItsPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // empty: read
  };
  const Case cases[] = {
      {"object", R"({"a": [1, 2.5, "x"]})", ""},
      {"deep but within the limit", std::string(64, '[') + std::string(64, ']'), ""},
      {"number beyond a double", "{\n  \"fillRate\": 1e999\n}",
       "not valid JSON: number overflow parsing '1e999' (line 2, column 15)"},
      {"negative beyond a double", "[-1e400]", "not valid JSON: number overflow parsing '-1e400' (line 1, column 2)"},
      {"truncated", "{\"a\": ", "(line 1, column 7)"},
      {"stray text on line 3", "{\n\"a\": 1,\n  oops}", "(line 3, column 3)"},
      {"empty", "", "not valid JSON"},
      {"too deep", "{\"a\":\n" + std::string(70, '['), "nested deeper than 64 levels (line 2, column 64)"},
      {"not UTF-8", "[\"\xff\"]", "not valid JSON"},
  };
  for (const Case& c : cases) {
    const engine::JsonRead r = engine::readJsonText(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error();
      continue;
    }
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_TRUE(r.value.is_null()) << c.name;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
  }
}

}  // namespace
