#pragma once

class QAbstractButton;
class QComboBox;

namespace rotalux {

// A list takes the mouse wheel only once it has the focus. Over a list
// without focus the wheel scrolls what holds it, so rolling through the table
// never changes an effect by the way.
void TakeWheelOnlyWithFocus(QComboBox* list);

// Makes the list's drop-down wide enough for its whole item texts, however
// the style pads them; the closed list keeps its width. Call after filling it.
void FitDropDownToItems(QComboBox* list);

// Enter and Return press the button while it has the focus, as Space does.
// Qt leaves them to a dialog's default button, and the window is no dialog.
void PressOnEnter(QAbstractButton* button);

}  // namespace rotalux
