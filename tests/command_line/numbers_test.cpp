/*
 * Checks how command-line text becomes numbers. Two of the functions take a whole text and give
 * its value or an empty optional, so a refusal can't be mistaken for a value such as 0 or -7.
 * NumberOption works on the argument list instead and moves the caller's index. The first two
 * tests run tables of cases and name the failing text through SCOPED_TRACE.
 */
#include "command_line/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace rotalux {
namespace {

// Both bounds belong to the range: for 1..20 the texts 1 and 20 pass, while 0 and 21 give nothing.
// 2147483648 is one past INT_MAX and must be refused, not wrapped round to a negative number.
TEST(ParseNumber, TakesOnlyAWholeDecimalNumberWithinItsBounds) {
  struct Case {
    const char* text;
    int least;
    int most;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"12", 1, 20, 12},
      {"1", 1, 20, 1},
      {"20", 1, 20, 20},
      {"0", 1, 20, std::nullopt},
      {"21", 1, 20, std::nullopt},
      {"-7", -10, 10, -7},
      {"-7", 0, 10, std::nullopt},
      {"2147483647", INT_MIN, INT_MAX, INT_MAX},
      {"2147483648", INT_MIN, INT_MAX, std::nullopt},
      {"", 0, 10, std::nullopt},
      {"+3", 0, 10, std::nullopt},
      {" 3", 0, 10, std::nullopt},
      {"3 ", 0, 10, std::nullopt},
      {"3x", 0, 10, std::nullopt},
      {"0x3", 0, 10, std::nullopt},
      {"3.0", 0, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' in " + std::to_string(c.least) + ".." +
                 std::to_string(c.most));
    EXPECT_EQ(ParseNumber(c.text, c.least, c.most), c.number);
  }
}

TEST(ParseDecimal, TakesAFractionOrExponentButNothingLeftOverOrOutOfRange) {
  struct Case {
    const char* text;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"2", 2.0},
      {"0.25", 0.25},
      {"-1.5", -1.5},
      {"1e3", 1000.0},
      {"", std::nullopt},
      {"seconds", std::nullopt},
      {"2.5s", std::nullopt},
      {"1e999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    EXPECT_EQ(ParseDecimal(c.text), c.number);
  }
}

TEST(NumberOption, ReadsTheArgumentAfterTheOptionAndMovesOntoIt) {
  const Arguments args = {"--cycles", "3", "--cycles"};
  std::size_t i = 0;
  // The index goes from the option at 0 to its value at 1.
  EXPECT_EQ(NumberOption(args, i, 1, 5), 3);
  EXPECT_EQ(i, 1u);

  // The last option has no value: none, and nothing to move onto.
  i = 2;
  EXPECT_EQ(NumberOption(args, i, 1, 5), std::nullopt);
  EXPECT_EQ(i, 2u);

  // A value out of bounds is still taken, so the next argument is not read as an option.
  const Arguments tooMany = {"--cycles", "9"};
  i = 0;
  EXPECT_EQ(NumberOption(tooMany, i, 1, 5), std::nullopt);
  EXPECT_EQ(i, 1u);
}

}  // namespace
}  // namespace rotalux
