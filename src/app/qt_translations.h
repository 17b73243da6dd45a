#pragma once

#include <QString>
#include <QTranslator>

#include "table/table_types.h"

namespace rotalux {

// Qt's own texts (the file dialogs, the standard buttons, an edit's menu) in
// the interface's language: qtbase's Chinese translation from the system's
// Qt while the interface is Chinese, Qt's built-in English otherwise.
// Without the translation on the system Qt simply stays English.
class QtTranslations {
 public:
  // Where the system's Qt keeps its translations.
  static QString SystemFolder();

  // Qt's translations from `folder`: by default the system's.
  explicit QtTranslations(QString folder = SystemFolder());

  // Whether Qt's texts are now in `mode`'s language.
  bool SpeakIn(LanguageMode mode);

 private:
  // Loads the translation the first time it is found.
  bool Loaded();

  QString folder_;
  // Removes itself from the application when it goes.
  QTranslator chinese_;
  bool installed_ = false;
};

}  // namespace rotalux
