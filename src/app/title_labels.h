#pragma once

class QWidget;

namespace rotalux {

// The name, the version and the two hints on the limits, above the table:
// Label6, Label1, Label2, Label3 and the never shown Label4.
void BuildTitleLabels(QWidget* form);

}  // namespace rotalux
