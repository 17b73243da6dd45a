#include "files/atomic_file.h"

#include <QFile>
#include <QSaveFile>

namespace rotalux {

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
  // After a failed write commit() refuses too and removes the new file.
  if (file.open(QIODevice::WriteOnly)) {
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (file.commit()) return std::nullopt;
  }
  return path + ": cannot be written: " + file.errorString().toStdString();
}

}  // namespace rotalux
