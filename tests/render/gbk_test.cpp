/*
 * Checks conversion between UTF-16 and GBK in both directions. GbkCode gives the byte pair of a
 * single unit, while EncodeGbk and DecodeGbk handle whole strings. The two directions treat bad
 * input differently: encoding puts a question mark in place of a character it cannot write, and
 * decoding returns no text at all. A round trip over the GB2312 characters ties the two together.
 */
#include "render/gbk.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace rotalux {
namespace {

TEST(GbkTest, AChineseCharacterHasItsTwoByteCode) {
  const std::optional<GbkPair> zhong = GbkCode(0x4E2D);
  ASSERT_TRUE(zhong);
  EXPECT_EQ(zhong->lead, 0xD6);
  EXPECT_EQ(zhong->trail, 0xD0);
  const std::optional<GbkPair> space = GbkCode(0x3000);
  ASSERT_TRUE(space);
  EXPECT_EQ(space->lead, 0xA1);
  EXPECT_EQ(space->trail, 0xA1);
}

TEST(GbkTest, AsciiTheEuroSignAndUnitsGbkLacksHaveNoTwoByteCode) {
  for (char16_t unit : {u'A', u'?', char16_t{0x20AC}, char16_t{0x0E01}, char16_t{0x0100},
                        char16_t{0xD800}, char16_t{0xDC00}, char16_t{0xFFFF}}) {
    EXPECT_FALSE(GbkCode(unit)) << std::hex << static_cast<int>(unit);
  }
}

TEST(GbkTest, EncodingWritesAsciiAsOneByteAndChineseAsTwo) {
  // The literals are split because a hex escape takes every hex digit that follows, and "b" is
  // one.
  EXPECT_EQ(EncodeGbk(u"A\x4E2D"
                      "b"),
            "A\xD6\xD0"
            "b");
  EXPECT_EQ(EncodeGbk(u""), "");
}

TEST(GbkTest, EncodingWritesOneQuestionMarkForEachCharacterGbkLacks) {
  EXPECT_EQ(EncodeGbk(u"a\x0E01"
                      "b"),
            "a?b");
  EXPECT_EQ(EncodeGbk(u"a\xD800"
                      "b"),
            "a?b");
  // A low surrogate before a high one forms no pair, so each becomes its own question mark. The
  // proper pair below is one character and gives just one.
  EXPECT_EQ(EncodeGbk(u"a\xDC00\xD800"), "a??");
  EXPECT_EQ(EncodeGbk(u"\xD83D\xDE00\x4E2D"), "?\xD6\xD0");
}

TEST(GbkTest, DecodingReadsAsciiAndLineEndsAsOneByteAndChineseAsTwo) {
  EXPECT_EQ(DecodeGbk("A\xD6\xD0"
                      "b"),
            std::u16string(u"A\x4E2D"
                           "b"));
  EXPECT_EQ(DecodeGbk("\r\n"), std::u16string(u"\r\n"));
}

TEST(GbkTest, DecodingFailsOnACutOffPairAnInvalidLeadByteOrAnInvalidTrailByte) {
  EXPECT_FALSE(DecodeGbk("A\xD6"));
  EXPECT_FALSE(DecodeGbk("\xFF\xFF"));
  EXPECT_FALSE(DecodeGbk("\xD6\x20"));
}

TEST(GbkTest, EveryGb2312CharacterDecodesToOneUnitAndEncodesBackToItsBytes) {
  int characters = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      // Zone 0xD7 ends at 0xF9. The 72 zones of 94 cells, less these 5, leave 72 * 94 - 5 = 6763
      // characters.
      if (lead == 0xD7 && trail >= 0xFA) continue;
      const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<std::u16string> text = DecodeGbk(bytes);
      ASSERT_TRUE(text && text->size() == 1) << std::hex << lead << trail;
      EXPECT_EQ(EncodeGbk(*text), bytes);
      ++characters;
    }
  }
  EXPECT_EQ(characters, 6763);
}

TEST(GbkTest, FourThreadsEncodingAtOnceEachGetTheRightBytes) {
  std::vector<std::thread> threads;
  std::vector<int> mistakes(4, 0);
  for (int t = 0; t < 4; ++t) {
    // Each thread counts in its own element, and the vector keeps its size while they run, so the
    // counters need no lock. They are read only after every join.
    threads.emplace_back([&mistakes, t] {
      for (int i = 0; i < 2000; ++i) {
        if (EncodeGbk(u"\x4E2D\x6587"
                      "A") !=
            "\xD6\xD0\xCE\xC4"
            "A")
          ++mistakes[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mistakes, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace rotalux
