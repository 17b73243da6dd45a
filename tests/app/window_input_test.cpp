#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QStyleOptionViewItem>
#include <QWheelEvent>

#include "support/main_window_fixture.h"

namespace rotalux {
namespace {

constexpr int kListWidth = 129;

class WindowInputTest : public MainWindowFixture {
 protected:
  // One notch of the wheel toward the user, delivered as one from the window
  // system: only those does Qt hand on to the parent when they are refused.
  // sendEvent would mark it as the program's own.
  static void RollWheel(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
  }

  QScrollBar* TableScrollBar() { return Find<QScrollArea>("DataScrollBox")->verticalScrollBar(); }
};

TEST_F(WindowInputTest, WheelOverAListWithoutFocusScrollsTheTableAndLeavesTheEffect) {
  QTest::keyClicks(Edit(1), "a");
  form.Table().Modified = false;
  auto* list = Find<QComboBox>("CBA2");
  ASSERT_EQ(TableScrollBar()->value(), 0);
  RollWheel(list);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_FALSE(list->hasFocus());
  EXPECT_FALSE(form.Table().Modified);
  EXPECT_GT(TableScrollBar()->value(), 0);
}

TEST_F(WindowInputTest, WheelOverAFocusedListChangesTheEffect) {
  auto* list = Find<QComboBox>("CBA1");
  list->setFocus();
  RollWheel(list);
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_TRUE(form.Table().Modified);
  EXPECT_EQ(TableScrollBar()->value(), 0);
}

TEST_F(WindowInputTest, EnterAndReturnPressAFocusedCommandButton) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClicks(Edit(1), "AB");
    auto* clear = Find<QPushButton>("BtnClear");
    clear->setFocus();
    QTest::keyClick(clear, key);
    EXPECT_EQ(Edit(1)->text(), "") << key;
  }
}

TEST_F(WindowInputTest, DropDownsShowWholeItemTextsWhileClosedListsKeepTheirWidth) {
  for (const char* language : {"BtnEng", "BtnCn"}) {
    Click(language);
    for (const char* name : {"CBA1", "CBB1", "CBC1"}) {
      auto* list = Find<QComboBox>(name);
      list->showPopup();
      QAbstractItemView* view = list->view();
      const QFontMetrics metrics(view->font());
      for (int item = 0; item < list->count(); ++item) {
        // What the style needs to draw the item's whole text, blanks included.
        QStyleOptionViewItem option;
        option.initFrom(view);
        const QString text = list->itemText(item);
        option.rect.setSize(QSize(metrics.horizontalAdvance(text), metrics.height()));
        const QModelIndex index = list->model()->index(item, 0);
        EXPECT_LE(view->itemDelegate()->sizeHint(option, index).width(), view->viewport()->width())
            << text.toStdString();
      }
      list->hidePopup();
      EXPECT_EQ(list->width(), kListWidth) << name;
    }
  }
}

}  // namespace
}  // namespace rotalux
