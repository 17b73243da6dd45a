#include "files/message_file_loader.h"

#include <QFile>
#include <exception>

#include "files/message_file_parser.h"

namespace rotalux {

namespace {

ReadResult WholeFileFault(std::string what) {
  return {std::nullopt, {0, std::move(what)}};
}

}  // namespace

ReadResult ReadMessageFile(const std::string& path) {
  QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!file.open(QIODevice::ReadOnly)) {
    return WholeFileFault("cannot be opened: " + file.errorString().toStdString());
  }
  const std::string tooLarge = "is larger than 1 MiB";
  if (file.size() > static_cast<qint64>(kMaxMessageFileBytes)) return WholeFileFault(tooLarge);
  // A file that is not what its size says (a device, a growing file) is still
  // never read past the limit.
  const QByteArray bytes = file.read(kMaxMessageFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    return WholeFileFault("cannot be read: " + file.errorString().toStdString());
  }
  if (bytes.size() > static_cast<qsizetype>(kMaxMessageFileBytes)) return WholeFileFault(tooLarge);
  return ParseMessageFile(std::string_view(bytes.constData(), bytes.size()));
}

std::string FaultMessage(const std::string& path, const ReadFault& fault) {
  if (fault.line > 0) return path + ": line " + std::to_string(fault.line) + ": " + fault.what;
  if (!fault.what.empty()) return path + ": " + fault.what;
  return path + " error!";
}

void ApplyMessageFile(const MessageFile& file, MessageTable& table) {
  table.SetupLanguage(file.mode);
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
    table.EnableRow(line + 1);
  }
  table.RowsInUse = static_cast<std::uint8_t>(rowCount);
  for (int line = 0; line < kUsableLines; ++line) table.ColumnImages[line] = file.images[line];
}

std::optional<std::string> LoadMessageFile(const std::string& path, MessageTable& table) {
  ReadResult result;
  try {
    result = ReadMessageFile(path);
  } catch (const std::exception& e) {
    // Nothing the reader meets may escape to the user as an exception.
    return FaultMessage(path, {0, std::string("cannot be read: ") + e.what()});
  }
  if (!result.file) return FaultMessage(path, result.fault);
  ApplyMessageFile(*result.file, table);
  return std::nullopt;
}

}  // namespace rotalux
