#include "files/message_file_parser.h"

#include <QByteArray>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "files/file_lines.h"
#include "table/table_row.h"

namespace rotalux {

namespace {

constexpr std::u16string_view kRowTag = u"Row:";
constexpr std::u16string_view kLanguageTag = u"Eng:";
constexpr std::size_t kCountDigits = 2;
constexpr std::size_t kLengthDigits = 2;
// Numbers are read as the signed 32-bit integers the format was made with;
// a column keeps the low 16 bits of its number.
constexpr long kLargestNumber = std::numeric_limits<std::int32_t>::max();
constexpr std::size_t kQuotedUnits = 16;

// The characters from 1-based position `pos` on, as many of `count` as the line has.
std::u16string_view Field(std::u16string_view line, std::size_t pos, std::size_t count) {
  if (pos > line.size()) return {};
  return line.substr(pos - 1, count);
}

// The 1-based position of the first `tag` in the line; 0 when there is none,
// so that the field after it is then taken from position 4 or 5.
std::size_t TagPosition(std::u16string_view line, std::u16string_view tag) {
  const std::size_t found = line.find(tag);
  return found == std::u16string_view::npos ? 0 : found + 1;
}

// A field as it may appear in a one-line message: control characters shown
// as "?" and a long field cut short.
std::string Quote(std::u16string_view field) {
  std::u16string shown(field.substr(0, kQuotedUnits));
  for (char16_t& unit : shown) {
    if (unit < u' ' || unit == u'\x7F') unit = u'?';
  }
  // A view is copied unit for unit; a leading U+FFFE must not swap the bytes.
  const QStringView view(shown.data(), static_cast<qsizetype>(shown.size()));
  // Appended, not `"'" + string`: GCC 12 warns falsely about that with -O2.
  std::string quoted(1, '\'');
  quoted += view.toUtf8().toStdString();
  quoted += field.size() > kQuotedUnits ? "...'" : "'";
  return quoted;
}

// The number whose digits start at 1-based position `pos`, as written there
// but without leading zeros; a very long one is cut short.
std::string WrittenNumber(std::u16string_view line, std::size_t pos) {
  std::u16string_view digits = Field(line, pos, std::u16string_view::npos);
  digits = digits.substr(0, digits.find_first_not_of(u"0123456789"));
  digits.remove_prefix(std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
  std::string written(digits.begin(), digits.begin() + std::min(digits.size(), kQuotedUnits));
  return digits.size() > kQuotedUnits ? written + "..." : written;
}

// A decimal number of the digits "0" to "9" only.
struct Number {
  enum Fault { kNone, kMissing, kNotDigits, kTooLarge };
  long value = 0;
  Fault fault = kNone;
};

Number ReadNumber(std::u16string_view field) {
  if (field.empty()) return {0, Number::kMissing};
  Number number;
  for (char16_t unit : field) {
    if (unit < u'0' || unit > u'9') return {0, Number::kNotDigits};
    if (number.fault == Number::kNone) number.value = number.value * 10 + (unit - u'0');
    if (number.value > kLargestNumber) number.fault = Number::kTooLarge;
  }
  return number;
}

std::string DescribeNumberFault(const std::string& name, std::u16string_view field,
                                Number::Fault fault) {
  switch (fault) {
    case Number::kMissing:
      return name + " is missing";
    case Number::kNotDigits:
      return name + " " + Quote(field) + " is not a number";
    default:
      return name + " " + Quote(field) + " is too large";
  }
}

const char* EffectName(EffectList list) {
  switch (list) {
    case EffectList::Open:
      return "open effect digit";
    case EffectList::Close:
      return "close effect digit";
    default:
      return "turn effect digit";
  }
}

class Parser {
 public:
  explicit Parser(std::string_view bytes) : lines_(bytes) {}

  ReadResult Parse() {
    if (lines_.Count() == 0) {
      return {std::nullopt,
              {0,
               lines_.HasByteOrderMark() ? "the file holds only a byte-order mark"
                                         : "the file is empty",
               true}};
    }
    MessageFile file;
    int rowCount = 0;
    if (!ReadHeader(file.mode, rowCount)) return {std::nullopt, fault_};
    file.rows.resize(rowCount);
    for (int i = 0; i < rowCount; ++i) {
      if (!ReadRow(1 + i, rowCount, file.rows[i])) return {std::nullopt, fault_};
    }
    // Without rows the images are not read at all.
    if (rowCount == 0) return {file, {}};
    for (int line = 0; line < kUsableLines; ++line) {
      if (!ReadImage(1 + rowCount + line, line, file.images[line])) return {std::nullopt, fault_};
    }
    return {file, {}};
  }

 private:
  bool Fail(int index, std::string what) {
    fault_ = {index + 1, std::move(what)};
    return false;
  }

  bool FailNumber(int index, const std::string& name, std::u16string_view field,
                  Number::Fault fault) {
    return Fail(index, DescribeNumberFault(name, field, fault));
  }

  bool ReadLine(int index, std::u16string& line, const std::string& missing) {
    if (index >= lines_.Count()) return Fail(index, missing);
    std::optional<std::u16string> decoded = lines_.Line(index);
    if (!decoded) return Fail(index, "the bytes are not valid GBK (code page 936)");
    line = std::move(*decoded);
    return true;
  }

  bool ReadHeader(LanguageMode& mode, int& rowCount) {
    std::u16string line;
    if (!ReadLine(0, line, "")) return false;
    const std::size_t countPosition = TagPosition(line, kRowTag) + kRowTag.size();
    const std::u16string_view countField = Field(line, countPosition, kCountDigits);
    const Number count = ReadNumber(countField);
    if (count.fault) return FailNumber(0, "row count", countField, count.fault);
    if (count.value > kUsableLines) {
      // Only two digits are read, but the message shows the number as written.
      return Fail(0, "row count " + WrittenNumber(line, countPosition) + " is more than " +
                         std::to_string(kUsableLines));
    }
    const std::u16string_view modeField =
        Field(line, TagPosition(line, kLanguageTag) + kLanguageTag.size(), 1);
    const Number language = ReadNumber(modeField);
    if (language.fault) return FailNumber(0, "language digit", modeField, language.fault);
    rowCount = static_cast<int>(count.value);
    mode = language.value == 0 ? LanguageMode::Chinese : LanguageMode::English;
    return true;
  }

  bool ReadRow(int index, int rowCount, RowRecord& row) {
    std::u16string line;
    const std::string missing = "row " + std::to_string(index) +
                                " is missing; the header announces " + std::to_string(rowCount) +
                                " rows";
    if (!ReadLine(index, line, missing)) return false;
    const std::u16string_view lengthField = Field(line, 1, kLengthDigits);
    const Number length = ReadNumber(lengthField);
    if (length.fault) return FailNumber(index, "text length", lengthField, length.fault);
    const std::size_t textEnd = kLengthDigits + static_cast<std::size_t>(length.value);
    row.text = Field(line, kLengthDigits + 1, length.value);
    return ReadEffect(index, line, textEnd + 1, EffectList::Open, row.open) &&
           ReadEffect(index, line, textEnd + 2, EffectList::Close, row.close) &&
           ReadEffect(index, line, textEnd + 3, EffectList::Turn, row.turn);
  }

  // An effect digit outside its list is refused, so that every item index in
  // the table stays one that can be saved and read again.
  bool ReadEffect(int index, std::u16string_view line, std::size_t pos, EffectList list,
                  int& effect) {
    const std::u16string_view field = Field(line, pos, 1);
    const Number digit = ReadNumber(field);
    if (digit.fault) return FailNumber(index, EffectName(list), field, digit.fault);
    if (digit.value >= EffectCount(list)) {
      return Fail(index, std::string(EffectName(list)) + " " + Quote(field) +
                             " is out of range 0.." + std::to_string(EffectCount(list) - 1));
    }
    effect = static_cast<int>(digit.value);
    return true;
  }

  bool ReadImage(int index, int imageLine, ColumnImage& image) {
    std::u16string line;
    const std::string missing = "the image of row " + std::to_string(imageLine + 1) + " is missing";
    if (!ReadLine(index, line, missing)) return false;
    std::u16string_view rest = line;
    for (int c = 0; c < kColumns; ++c) {
      const std::string name = "column " + std::to_string(c);
      const std::size_t comma = rest.find(u',');
      if (comma == std::u16string_view::npos) {
        if (rest.empty()) return Fail(index, name + " is missing");
        return Fail(index, name + " " + Quote(rest) + " has no comma after it");
      }
      const std::u16string_view field = rest.substr(0, comma);
      const Number word = ReadNumber(field);
      if (word.fault) return FailNumber(index, name, field, word.fault);
      image[c] = static_cast<std::uint16_t>(word.value & 0xFFFF);
      rest.remove_prefix(comma + 1);
    }
    return true;
  }

  FileLines lines_;
  ReadFault fault_;
};

}  // namespace

ReadResult ParseMessageFile(std::string_view bytes) {
  return Parser(bytes).Parse();
}

}  // namespace rotalux
