#pragma once

class QString;
class QWidget;

namespace rotalux {

// Names `control` for a screen reader after its caption without the blanks
// and tab that pad it for the layout, and without the colon of a label:
// "Start     " is read as "Start", "Font:" as "Font". Called again whenever
// the caption changes.
void NameAfterCaption(QWidget* control, const QString& caption);

}  // namespace rotalux
