/*
 * Installs or removes one Chinese translator for the whole application as the interface changes
 * language.
 */
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <utility>

namespace rotalux {

namespace {

constexpr char kQtBaseChinese[] = "qtbase_zh_CN";

}  // namespace

QtTranslations::QtTranslations(QString folder) : folder_(std::move(folder)) {}

QString QtTranslations::SystemFolder() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::SpeakIn(LanguageMode mode) {
  if (mode == LanguageMode::English) {
    if (installed_) QCoreApplication::removeTranslator(&chinese_);
    installed_ = false;
    return true;
  }
  // The flag keeps a repeated switch to Chinese from installing the translator twice.
  if (!installed_ && Loaded()) installed_ = QCoreApplication::installTranslator(&chinese_);
  return installed_;
}

bool QtTranslations::Loaded() {
  // A translator still empty after a failed load is tried again at the next switch.
  return !chinese_.isEmpty() || chinese_.load(kQtBaseChinese, folder_);
}

}  // namespace rotalux
