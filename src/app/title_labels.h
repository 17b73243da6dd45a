#pragma once

#include "table/table_types.h"

class QToolButton;
class QWidget;

namespace rotalux {

// The name, the version and the two hints on the limits, above the table:
// Label6, Label1, Label2, Label3 and the never shown Label4.
void BuildTitleLabels(QWidget* form);

// Gives the hints, Label2, Label3 and Label4, their blue on the form's
// palette: Qt::blue, or on a dark palette the nearest legible blue.
void ColourHints(QWidget* form);

// BtnAbout, a small "?" beside the version, in space no other control uses.
QToolButton* BuildAboutButton(QWidget* form);

// Gives BtnAbout its name and tip in `mode`'s language.
void NameAboutButton(QToolButton* button, LanguageMode mode);

}  // namespace rotalux
