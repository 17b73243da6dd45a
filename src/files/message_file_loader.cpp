/*
 * Loads a message file in two stages: reading and checking build a MessageFile without touching
 * the table, and applying copies it in. ReadMessageFile hands faults back as data, and
 * LoadMessageFile words them through FaultMessage, as it does exceptions thrown while reading. The
 * table is reached after the last check has passed.
 */
#include "files/message_file_loader.h"

#include <exception>

#include "files/message_file_parser.h"
#include "files/regular_file.h"
#include "files/shown_path.h"

namespace rotalux {

namespace {

ReadResult WholeFileFault(std::string what) {
  return {std::nullopt, {0, std::move(what)}};
}

}  // namespace

ReadResult ReadMessageFile(const std::string& path) {
  std::string fault;
  const std::optional<std::string> bytes = ReadRegularFile(path, kMaxMessageFileBytes, fault);
  if (!bytes) return WholeFileFault(fault);
  if (bytes->size() > kMaxMessageFileBytes) return WholeFileFault("is larger than 1 MiB");
  return ParseMessageFile(*bytes);
}

std::string FaultMessage(const std::string& path, const ReadFault& fault, Audience audience) {
  const std::string shown = ShownPath(path);
  if (fault.noLine) {
    return shown + " error!" + (audience == Audience::CommandLine ? " (" + fault.what + ")" : "");
  }
  if (fault.line > 0) return shown + ": line " + std::to_string(fault.line) + ": " + fault.what;
  return shown + ": " + fault.what;
}

void ApplyMessageFile(const MessageFile& file, MessageTable& table) {
  table.SetupLanguage(file.mode);
  // The language is already set up by now, even for a file without rows.
  if (file.rows.empty()) return;
  const int rowCount = static_cast<int>(file.rows.size());
  for (int line = 0; line < rowCount; ++line) {
    const RowRecord& record = file.rows[line];
    TableRow& row = table.Row(line);
    // The image comes from the file, so the text must not be rendered.
    table.SuppressEditChange = true;
    row.SetText(record.text);
    row.SetItemIndex(EffectList::Open, record.open);
    row.SetItemIndex(EffectList::Close, record.close);
    row.SetItemIndex(EffectList::Turn, record.turn);
    table.SuppressEditChange = false;
    table.EnableRow(line);
    // The row after the last one is enabled too: a file of 3 rows enables indexes 0..3.
    table.EnableRow(line + 1);
  }
  table.RowsInUse = static_cast<std::uint8_t>(rowCount);
  // Images past the last row are copied as well, so none of the table's old ones remains.
  for (int line = 0; line < kUsableLines; ++line) table.ColumnImages[line] = file.images[line];
}

std::optional<std::string> LoadMessageFile(const std::string& path, MessageTable& table,
                                           Audience audience) {
  ReadResult result;
  // The try ends before the table is changed: an exception from ApplyMessageFile goes on to the
  // caller.
  try {
    result = ReadMessageFile(path);
  } catch (const std::exception& e) {
    // Nothing the reader meets may escape to the user as an exception.
    return FaultMessage(path, {0, std::string("cannot be read: ") + e.what()}, audience);
  }
  if (!result.file) return FaultMessage(path, result.fault, audience);
  ApplyMessageFile(*result.file, table);
  return std::nullopt;
}

}  // namespace rotalux
