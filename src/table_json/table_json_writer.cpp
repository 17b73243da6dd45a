/*
 * Turns a message file into an ordered JSON document, or into that document's text. After the
 * format and the mode come the rows in use, then lines marked as not in use for pictures stored
 * past them. A picture is written only where typing the row's text would not draw the same image.
 * SavedMessageFile starts from a table instead and passes it through the file format, so the
 * result holds what a saved file would.
 */
#include <algorithm>

#include "files/message_file_parser.h"
#include "files/message_file_writer.h"
#include "files/utf8.h"
#include "table/message_table.h"
#include "table_json/effect_names.h"
#include "table_json/table_json.h"
#include "table_json/table_lines.h"

namespace rotalux {

namespace {

constexpr int kIndent = 2;
constexpr EffectList kEffectLists[] = {EffectList::Open, EffectList::Close, EffectList::Turn};

int EffectIndex(const RowRecord& row, EffectList list) {
  switch (list) {
    case EffectList::Open:
      return row.open;
    case EffectList::Close:
      return row.close;
    case EffectList::Turn:
      break;
  }
  return row.turn;
}

// The picture, and allBits where a word lights LEDs the mode does not have,
// as a .led file may hold.
void AddPicture(nlohmann::ordered_json& line, const ColumnImage& image, LanguageMode mode) {
  line[table_member::kPicture] = image;
  // With 7 LED rows ModeLedBits gives 0x007F, so beyond is 0xFF80 and a word of 0x0080 sets
  // allBits.
  const std::uint16_t beyond = static_cast<std::uint16_t>(~ModeLedBits(mode));
  if (std::ranges::any_of(image, [&](std::uint16_t word) { return (word & beyond) != 0; })) {
    line[table_member::kAllBits] = true;
  }
}

nlohmann::ordered_json RowLine(const RowRecord& row, const ColumnImage& image, LanguageMode mode) {
  const std::u16string text = FileKeptText(row.text);
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line[table_member::kText] = Utf16ToUtf8(text);
  for (EffectList list : kEffectLists) {
    line[EffectMember(list)] = EffectName(list, EffectIndex(row, list));
  }
  // The check takes the kept text, not row.text, because the kept text is what the document holds.
  if (!TypedAsImage(mode, text, image)) AddPicture(line, image, mode);
  return line;
}

}  // namespace

nlohmann::ordered_json TableJson(const MessageFile& file) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document[table_member::kFormat] = kTableFormat;
  document[table_member::kMode] =
      file.mode == LanguageMode::English ? kEnglishModeName : kChineseModeName;
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  const int rows = std::min<int>(static_cast<int>(file.rows.size()), kUsableLines);
  for (int line = 0; line < rows; ++line) {
    lines.push_back(RowLine(file.rows[line], file.images[line], file.mode));
  }
  // A file with rows keeps all eight images, those past its rows too; a file
  // without rows keeps none.
  int pictured = rows;
  // Finds the last picture past the rows. With 3 rows and a picture only at index 5, pictured
  // becomes 6; indexes 3 and 4 then get lines with inUse alone, which hold the picture at its
  // position.
  for (int line = rows; rows > 0 && line < kUsableLines; ++line) {
    if (!IsBlank(file.images[line])) pictured = line + 1;
  }
  for (int line = rows; line < pictured; ++line) {
    nlohmann::ordered_json unused = nlohmann::ordered_json::object();
    unused[table_member::kInUse] = false;
    if (!IsBlank(file.images[line])) AddPicture(unused, file.images[line], file.mode);
    lines.push_back(std::move(unused));
  }
  document[table_member::kLines] = std::move(lines);
  return document;
}

std::string TableJsonText(const MessageFile& file) {
  return TableJson(file).dump(kIndent) + "\n";
}

MessageFile SavedMessageFile(const MessageTable& table) {
  // The writer's own bytes always read back.
  return ParseMessageFile(MessageFileBytes(table)).file.value();
}

}  // namespace rotalux
