#include "app/row_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>

#include "app/control_input.h"
#include "app/language_texts.h"
#include "render/entry_rules.h"
#include "window_kit/form_fonts.h"

namespace rotalux {

namespace {

constexpr int kLabelX = 8;
constexpr int kEditX = 24;
constexpr int kEditWidth = 204;
constexpr int kEditHeight = 23;
constexpr int kOpenX = 246;
constexpr int kCloseX = 382;
constexpr int kTurnX = 528;
constexpr int kListWidth = 129;
constexpr int kListHeight = 21;
constexpr int kFirstRowTop = 8;
constexpr int kRowPitch = 26;
// The number labels sit by hand beside their rows, not on an even pitch.
constexpr std::array<int, kRowControls> kLabelTops = {16,  42,  68,  94,  120, 146,
                                                      172, 197, 222, 249, 274, 299};

// What a screen reader calls row n's controls: "Line n text", "Line n turn".
constexpr LanguageText kTextName{"第 %1 行文字", "Line %1 text"};
constexpr std::array<LanguageText, 3> kListNames{{
    {"第 %1 行开幕方式", "Line %1 open effect"},
    {"第 %1 行关幕方式", "Line %1 close effect"},
    {"第 %1 行旋转方式", "Line %1 turn"},
}};

QString SpokenName(const LanguageText& name, int row, LanguageMode mode) {
  return QString::fromUtf8(name.In(mode)).arg(row);
}

QComboBox* MakeList(const char* prefix, int row, int x, int top, QWidget* parent, QLabel*& name) {
  auto* list = new FittingList(parent);
  list->setObjectName(QStringLiteral("%1%2").arg(prefix).arg(row));
  // On Linux Qt gives a list's chosen item as its name and leaves its purpose
  // to the label that has it as buddy; the column heading above cannot be that
  // label for eight rows, so each list has a label of its own, never shown.
  name = new QLabel(parent);
  name->setObjectName(QStringLiteral("%1%2Name").arg(prefix).arg(row));
  name->hide();
  name->setBuddy(list);
  list->setProperty("Tag", row);
  list->setGeometry(x, top, kListWidth, kListHeight);
  TakeWheelOnlyWithFocus(list);
  return list;
}

}  // namespace

RowControls::RowControls(int row, QWidget* parent) : row_(row) {
  const int top = kFirstRowTop + kRowPitch * (row - 1);

  // Sized in the application's font before it joins the row and takes the
  // window's: the number, vertically centred in that box, sits where the
  // window's pictures in docs/ show it (no test pins it).
  label_ = new QLabel(QString::number(row));
  label_->adjustSize();
  label_->setParent(parent);
  label_->setObjectName(QStringLiteral("L%1").arg(row));
  label_->move(kLabelX, kLabelTops[row - 1]);

  edit_ = new QLineEdit(parent);
  edit_->setObjectName(QStringLiteral("ME%1").arg(row));
  edit_->setProperty("Tag", row);
  edit_->setGeometry(kEditX, top, kEditWidth, kEditHeight);
  edit_->setFont(DisplayFontAt(kEditFontPixels));
  edit_->setMaxLength(kEditMaxLength);
  label_->setBuddy(edit_);

  open_ = MakeList("CBA", row, kOpenX, top, parent, listNames_[0]);
  close_ = MakeList("CBB", row, kCloseX, top, parent, listNames_[1]);
  turn_ = MakeList("CBC", row, kTurnX, top, parent, listNames_[2]);
  NameFor(LanguageMode::English);

  if (row > kUsableLines) {
    for (QWidget* control : Controls()) control->hide();
  }
}

void RowControls::NameFor(LanguageMode mode) {
  edit_->setAccessibleName(SpokenName(kTextName, row_, mode));
  for (std::size_t list = 0; list < listNames_.size(); ++list)
    listNames_[list]->setText(SpokenName(kListNames[list], row_, mode));
}

std::u16string RowControls::Text() const {
  return edit_->text().toStdU16String();
}

void RowControls::SetText(const std::u16string& text) {
  const QString value = QString::fromStdU16String(text);
  const int caret = edit_->cursorPosition();
  // QLineEdit cuts its text to the maximum length, both in setText and when
  // the maximum is lowered, so stretch before a long text and shrink after a short one.
  if (value.size() > kEditMaxLength) {
    edit_->setMaxLength(static_cast<int>(value.size()));
    edit_->setText(value);
  } else {
    edit_->setText(value);
    edit_->setMaxLength(kEditMaxLength);
  }
  edit_->setCursorPosition(std::min(caret, static_cast<int>(value.size())));
}

std::array<QWidget*, 5> RowControls::Controls() const {
  return {label_, edit_, open_, close_, turn_};
}

QComboBox* RowControls::List(EffectList list) const {
  switch (list) {
    case EffectList::Open:
      return open_;
    case EffectList::Close:
      return close_;
    case EffectList::Turn:
      return turn_;
  }
  return nullptr;
}

int RowControls::ItemIndex(EffectList list) const {
  return List(list)->currentIndex();
}

void RowControls::SetItemIndex(EffectList list, int index) {
  QComboBox* box = List(list);
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

bool RowControls::Enabled() const {
  return edit_->isEnabled();
}

void RowControls::SetEnabled(bool enabled) {
  for (QWidget* control : Controls()) control->setEnabled(enabled);
}

void RowControls::ResetLists(LanguageMode mode) {
  for (EffectList list : {EffectList::Open, EffectList::Close, EffectList::Turn}) {
    QComboBox* box = List(list);
    box->clear();
    for (int index = 0; index < EffectCount(list); ++index) {
      box->addItem(QString::fromUtf8(EffectItem(list, index, mode)));
    }
    box->setCurrentIndex(0);
  }
}

}  // namespace rotalux
