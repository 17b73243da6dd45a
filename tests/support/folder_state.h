#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <map>
#include <string>

namespace rotalux {

// Every entry under the folder with its contents ("<folder>" for a folder),
// to show that a command left the file system as it was.
inline std::map<std::string, std::string> FolderState(const QString& folder) {
  std::map<std::string, std::string> state;
  QDirIterator entries(folder,
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString path = entries.next();
    QFile file(path);
    std::string contents = "<folder>";
    if (!QFileInfo(path).isDir()) {
      contents = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<unreadable>";
    }
    state[path.toStdString()] = contents;
  }
  return state;
}

}  // namespace rotalux
