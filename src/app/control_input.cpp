#include "app/control_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace rotalux {

namespace {

class WheelOnlyWithFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus()) return false;
    // Ignored and not delivered: Qt hands the wheel on to the list's parent.
    event->ignore();
    return true;
  }
};

class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if (!key->isAutoRepeat()) static_cast<QAbstractButton*>(watched)->click();
    return true;
  }
};

void FitDropDownToItems(QComboBox* list) {
  QAbstractItemView* view = list->view();
  const QFontMetrics metrics(view->font());
  int widest = 0;
  for (int item = 0; item < list->count(); ++item) {
    // The item delegate pads the text as the style draws the item.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect.setSize(QSize(metrics.horizontalAdvance(list->itemText(item)), metrics.height()));
    const QModelIndex index = list->model()->index(item, list->modelColumn());
    widest = std::max(widest, view->itemDelegate()->sizeHint(option, index).width());
  }
  view->setMinimumWidth(widest + 2 * view->frameWidth());
}

}  // namespace

void TakeWheelOnlyWithFocus(QComboBox* list) {
  // Without the wheel in its policy, rolling over the list does not focus it either.
  list->setFocusPolicy(Qt::StrongFocus);
  list->installEventFilter(new WheelOnlyWithFocus(list));
}

void FittingList::showPopup() {
  FitDropDownToItems(this);
  QComboBox::showPopup();
}

void PressOnEnter(QAbstractButton* button) {
  button->installEventFilter(new EnterPresses(button));
}

}  // namespace rotalux
