#include "files/file_lines.h"

#include <gtest/gtest.h>

namespace rotalux {
namespace {

using Lines = std::vector<std::u16string>;

Lines Decode(std::string_view bytes) {
  const FileLines lines(bytes);
  Lines decoded;
  for (int i = 0; i < lines.Count(); ++i) decoded.push_back(lines.Line(i).value_or(u"<invalid>"));
  return decoded;
}

TEST(FileLines, LinesEndAtCrLfLoneCrOrLoneLfAndAFinalEndMakesNoEmptyLine) {
  struct Case {
    std::string_view bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"\r\n", {u""}},
      {"a", {u"a"}},
      {"a\r\nb\r\n", {u"a", u"b"}},
      {"a\rb\r", {u"a", u"b"}},
      {"a\nb\n", {u"a", u"b"}},
      {"a\nb", {u"a", u"b"}},
      {"a\r\n\r\nb", {u"a", u"", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},
      {"a\r\r\n", {u"a", u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << c.bytes;
}

TEST(FileLines, ByteOrderMarkChoosesTheEncodingOtherwiseCodePage936) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"\xD6\xD0\r\nA", {u"\u4E2D", u"A"}},
      {"\xEF\xBB\xBF\xE4\xB8\xAD\r\nA", {u"\u4E2D", u"A"}},
      {"\xFF\xFE\x2D\x4E\r\0\n\0A\0"sv, {u"\u4E2D", u"A"}},
      {"\xFE\xFF\x4E\x2D\0\r\0\n\0A"sv, {u"\u4E2D", u"A"}},
      {"\xFF\xFE\0\0\r\0A\0"sv, {std::u16string(1, u'\0'), u"A"}},
      // Only the first mark is skipped; a second one is a character of the text.
      {"\xEF\xBB\xBF\xEF\xBB\xBFRow", {u"\uFEFFRow"}},
      {"\xEF\xBB\xBF", {}},
      {"\xFF\xFE"
       "A\0B"sv,
       {u"A\uFFFD"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines);
}

TEST(FileLines, OnlyALineThatIsNotValidGbkIsMissing) {
  const FileLines lines("Row:\r\n\xFF\xFE\x81\r\n\xB0\xA1");
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Line(0), u"Row:");
  EXPECT_EQ(lines.Line(1), std::nullopt);
  EXPECT_EQ(lines.Line(2), u"\u554A");
}

}  // namespace
}  // namespace rotalux
