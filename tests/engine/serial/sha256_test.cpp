#include "engine/serial/sha256.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// FIPS 180-4 example vectors: the digest text must be these exact lowercase digits.
TEST(Sha256Hex, MatchesTheStandardVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::sha256Hex(c.input), c.digest) << "input of " << c.input.size() << " bytes";
  }
}

TEST(Sha256Hex, HashesEmbeddedZeroBytes) {
  const std::string withZero("a\0b", 3);
  EXPECT_NE(engine::sha256Hex(withZero), engine::sha256Hex("a"));
  EXPECT_EQ(engine::sha256Hex(withZero).size(), 64u);
}

}  // namespace
