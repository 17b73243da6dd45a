#pragma once

#include <QTemporaryDir>

namespace rotalux {

// The program keeps no settings between runs, but Qt's own file dialog keeps
// its history, last folder and view in QSettings under the user's home.
// While this lives, Qt's user settings go to a folder of this run instead,
// removed with it.
class RunSettings {
 public:
  RunSettings();
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

 private:
  QTemporaryDir folder_;
};

}  // namespace rotalux
