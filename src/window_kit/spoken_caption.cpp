/*
 * Makes a caption speakable; trimming comes first, so the colon of "Font: " goes too.
 */
#include "window_kit/spoken_caption.h"

#include <QWidget>

namespace rotalux {

void NameAfterCaption(QWidget* control, const QString& caption) {
  QString name = caption.trimmed();
  if (name.endsWith(u':')) name.chop(1);
  control->setAccessibleName(name);
}

}  // namespace rotalux
