#include "app/run_settings.h"

#include <QSettings>

namespace rotalux {

namespace {

// Nothing can be created under a device file, so settings sent there are lost.
constexpr char kNowhere[] = "/dev/null";

}  // namespace

RunSettings::RunSettings() {
  const QString path = folder_.isValid() ? folder_.path() : QString(kNowhere);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, path);
}

}  // namespace rotalux
