#pragma once

#include <QComboBox>

class QAbstractButton;

namespace rotalux {

// A list takes the mouse wheel only once it has the focus. Over a list
// without focus the wheel scrolls what holds it, so rolling through the table
// never changes an effect by the way.
void TakeWheelOnlyWithFocus(QComboBox* list);

// A list whose drop-down is made wide enough for its whole item texts each
// time it opens, however the style pads them; the closed list keeps its width.
// Fitting then, not when the items are set, leaves the drop-down unmade until
// it is first opened, instead of making 24 of them as the window starts.
class FittingList : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void showPopup() override;
};

// Enter and Return press the button while it has the focus, as Space does.
// Qt leaves them to a dialog's default button, and the window is no dialog.
void PressOnEnter(QAbstractButton* button);

}  // namespace rotalux
