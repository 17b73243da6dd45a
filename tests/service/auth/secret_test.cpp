/*
 * Checks the helpers behind tokens and codes: Base64url text, SHA-256 digests, their comparison
 * and random bytes.
 */
#include "service/auth/secret.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

TEST(Secret, Base64UrlHasNoPaddingAndTheUrlAlphabet) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* text;
  };
  // One to four letters cover each possible remainder of three bytes; f gives Zg with no padding.
  // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, hence -_-_.
  for (const Case& c : {Case{{}, ""}, Case{{'f'}, "Zg"}, Case{{'f', 'o'}, "Zm8"},
                        Case{{'f', 'o', 'o'}, "Zm9v"}, Case{{'f', 'o', 'o', 'b'}, "Zm9vYg"},
                        Case{{0xfb, 0xff, 0xbf}, "-_-_"}, Case{{0x00, 0x00}, "AAA"}}) {
    EXPECT_EQ(Base64Url(c.bytes), c.text);
  }
}

TEST(Secret, DigestsAreTheSha256OfTheSecret) {
  EXPECT_EQ(SecretDigest("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Secret, SameDigestTellsEveryDifference) {
  const std::string digest = SecretDigest("abc");
  EXPECT_TRUE(SameDigest(digest, SecretDigest("abc")));
  // Changes one character at the start, in the middle and at the end, so a comparison that stops
  // early would be caught.
  for (const std::size_t at : {std::size_t{0}, std::size_t{31}, digest.size() - 1}) {
    std::string other = digest;
    other[at] = other[at] == '0' ? '1' : '0';
    EXPECT_FALSE(SameDigest(digest, other)) << at;
  }
  // Digests of unequal length are different, not an error.
  EXPECT_FALSE(SameDigest(digest, digest.substr(1)));
  EXPECT_FALSE(SameDigest(digest, ""));
}

TEST(Secret, RandomBytesDifferFromOneDrawToTheNext) {
  std::string fault;
  const auto first = RandomBytes(32, fault);
  const auto second = RandomBytes(32, fault);
  ASSERT_TRUE(first && second) << fault;
  EXPECT_EQ(first->size(), 32u);
  EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace rotalux
