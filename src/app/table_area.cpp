#include "app/table_area.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace rotalux {

namespace {

constexpr QRect kGroupBox3(2, 44, 689, 200);
constexpr QRect kDataScrollBox(8, 30, 678, 167);
// Space below row 8, the last row shown, when the box is scrolled to its end.
constexpr int kBottomMargin = 8;

struct Heading {
  const char* name;
  int x;
};
constexpr Heading kHeadings[] = {{"DisplayDataLabel", 35},
                                 {"OpenOptionLabel", 264},
                                 {"CloseOptionLabel", 403},
                                 {"TurnOptionLabel", 545}};
constexpr int kHeadingTop = 16;

}  // namespace

TableArea BuildTableArea(QWidget* form) {
  TableArea area;
  area.GroupBox3 = new QGroupBox(form);
  area.GroupBox3->setObjectName("GroupBox3");
  area.GroupBox3->setGeometry(kGroupBox3);
  for (const Heading& heading : kHeadings) {
    auto* label = new QLabel(area.GroupBox3);
    label->setObjectName(heading.name);
    label->move(heading.x, kHeadingTop);
  }

  area.DataScrollBox = new QScrollArea(area.GroupBox3);
  area.DataScrollBox->setObjectName("DataScrollBox");
  area.DataScrollBox->setGeometry(kDataScrollBox);
  area.DataScrollBox->setFrameShape(QFrame::NoFrame);
  area.DataScrollBox->setFocusPolicy(Qt::NoFocus);
  area.DataScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.DataScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // Made inside the scroll area, so that the rows take the window's font as
  // they are made; setWidget then changes no font, and 48 controls are not laid
  // out again for it.
  auto* rows = new QWidget(area.DataScrollBox);
  for (int row = 1; row <= kRowControls; ++row) {
    area.rows[row - 1] = std::make_unique<RowControls>(row, rows);
  }
  const int lastShownBottom = area.rows[kUsableLines - 1]->Edit()->geometry().bottom() + 1;
  rows->resize(kDataScrollBox.width() - area.DataScrollBox->verticalScrollBar()->sizeHint().width(),
               lastShownBottom + kBottomMargin);
  area.DataScrollBox->setWidget(rows);
  return area;
}

}  // namespace rotalux
