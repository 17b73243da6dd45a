#include "app/title_labels.h"

#include <QLabel>
#include <QToolButton>

#include "app/form_fonts.h"

namespace rotalux {

namespace {

constexpr QRect kAboutButton(512, 19, 20, 20);
constexpr char kAboutName[] = "About Rotalux";

QLabel* MakeLabel(const char* name, const char* caption, const QRect& place, QWidget* form) {
  auto* label = new QLabel(QString::fromUtf8(caption), form);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void MakeBlue(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  label->setPalette(palette);
}

}  // namespace

void BuildTitleLabels(QWidget* form) {
  MakeLabel("Label6", "Rotalux", QRect(219, 0, 258, 45), form)->setFont(TitleFont());
  MakeLabel("Label1", "V" ROTALUX_VERSION, QRect(483, 22, 23, 14), form)->setFont(VersionFont());
  MakeBlue(MakeLabel("Label2", "中文最多12个汉字               ", QRect(547, 8, 141, 13), form));
  MakeBlue(
      MakeLabel("Label3", "English up to 26 characters        ", QRect(547, 27, 153, 13), form));
  QLabel* label4 =
      MakeLabel("Label4", "英文最多26个字母                ", QRect(547, 27, 144, 13), form);
  MakeBlue(label4);
  label4->hide();
}

QToolButton* BuildAboutButton(QWidget* form) {
  auto* button = new QToolButton(form);
  button->setObjectName("BtnAbout");
  button->setText("?");
  button->setToolTip(QStringLiteral("%1 (F1)").arg(kAboutName));
  button->setAccessibleName(kAboutName);
  button->setAutoRaise(true);
  // Out of the Tab order of the window's own controls; F1 reaches it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(kAboutButton);
  return button;
}

}  // namespace rotalux
