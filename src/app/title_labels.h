#pragma once

class QToolButton;
class QWidget;

namespace rotalux {

// The name, the version and the two hints on the limits, above the table:
// Label6, Label1, Label2, Label3 and the never shown Label4.
void BuildTitleLabels(QWidget* form);

// BtnAbout, a small "?" beside the version, in space no other control uses.
QToolButton* BuildAboutButton(QWidget* form);

}  // namespace rotalux
