#include "files/message_file_writer.h"

#include <algorithm>

#include "files/atomic_file.h"
#include "render/gbk.h"

namespace rotalux {

namespace {

constexpr char kLineEnd[] = "\r\n";

std::string TwoDigits(int value) {
  // Appended, not `"0" + string`: GCC 12 warns falsely about that with -O2.
  std::string digits(value < 10 ? 1 : 0, '0');
  digits += std::to_string(value);
  return digits;
}

// An unselected list is saved as its first item, so that the file can
// always be read again.
std::string EffectDigit(const TableRow& row, EffectList list) {
  const int index = row.ItemIndex(list);
  return std::to_string(index >= 0 && index < EffectCount(list) ? index : 0);
}

// A character the code page lacks is written as one "?", and the length
// counts the text as it will read back, so the effect digits stay in place.
std::string RowLine(const TableRow& row) {
  const std::u16string text = row.Text();
  const std::string encoded = EncodeGbk(text);
  const std::size_t length = DecodeGbk(encoded).value_or(text).size();
  return TwoDigits(static_cast<int>(length)) + encoded + EffectDigit(row, EffectList::Open) +
         EffectDigit(row, EffectList::Close) + EffectDigit(row, EffectList::Turn);
}

std::string ImageLine(const ColumnImage& image) {
  std::string line;
  for (std::uint16_t word : image) line += std::to_string(word) + ",";
  return line;
}

}  // namespace

std::string MessageFileBytes(const MessageTable& table) {
  const int rowCount = std::min<int>(table.RowsInUse, kUsableLines);
  std::string bytes = "Row:" + TwoDigits(rowCount) +
                      "Eng:" + std::to_string(static_cast<int>(table.Mode)) + kLineEnd;
  for (int line = 0; line < rowCount; ++line) bytes += RowLine(table.Row(line)) + kLineEnd;
  for (int line = 0; line < kUsableLines; ++line) {
    bytes += ImageLine(table.ColumnImages[line]) + kLineEnd;
  }
  return bytes;
}

std::optional<std::string> WriteMessageFile(const std::string& path, const MessageTable& table) {
  return WriteFileAtomically(path, MessageFileBytes(table));
}

}  // namespace rotalux
