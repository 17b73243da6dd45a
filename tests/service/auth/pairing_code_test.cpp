/*
 * Checks how pairing codes are drawn from random bytes and how a typed code is brought back to its
 * undashed upper-case form.
 */
#include "service/auth/pairing_code.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

TEST(PairingCode, AlphabetHasNoLookAlikesAndNoRepeats) {
  for (const char c : std::string_view("01OILSZB")) {
    EXPECT_EQ(kPairingAlphabet.find(c), std::string_view::npos) << c;
  }
  for (std::size_t i = 0; i < kPairingAlphabet.size(); ++i) {
    EXPECT_EQ(kPairingAlphabet.find(kPairingAlphabet[i]), i) << kPairingAlphabet[i];
  }
}

TEST(PairingCode, IsDrawnFromTheBytesAndShownInTwoGroups) {
  // Bytes past the alphabet's last whole multiple (252..255) are passed over.
  const std::vector<std::uint8_t> random = {0, 255, 1, 2, 252, 3, 27, 28, 55, 251, 9};
  // The alphabet has 28 characters, from 2 to Y: 27, 55 and 251 leave 27 modulo 28, hence Y, and
  // 28 leaves 0, hence 2. The last byte, 9, is left over.
  EXPECT_EQ(PairingCodeFrom(random), "2345-Y2YY");
  // With 255 passed over, seven bytes remain for eight characters, so there is no code.
  EXPECT_EQ(PairingCodeFrom({0, 1, 2, 3, 4, 5, 6, 255}), std::nullopt);
}

TEST(PairingCode, TakesTheCodeInAnyCaseWithOrWithoutDashAndSpaces) {
  for (const char* typed :
       {"2345-Y2YY", "2345-y2yy", "2345Y2YY", "2345 y2yy", " 2345 - Y2YY ", "2-3-4-5-Y-2-Y-Y"}) {
    EXPECT_EQ(CanonicalPairingCode(typed), "2345Y2YY") << typed;
  }
  // Tabs and underscores do not count as separators, and O and 1 are refused rather than read as
  // similar characters.
  for (const char* typed : {"", "2345-Y2Y", "2345-Y2YYY", "2345_Y2YY", "2345-Y2YO", "2345-Y2Y1",
                            "2345\t-Y2YY", "2345-Y2Y\xc3\x9d"}) {
    EXPECT_EQ(CanonicalPairingCode(typed), std::nullopt) << typed;
  }
}

}  // namespace
}  // namespace rotalux
