#include "app/title_labels.h"

#include <QLabel>
#include <QToolButton>
#include <array>

#include "app/about_text.h"
#include "render/row_edit.h"
#include "theme/theme_colours.h"
#include "window_kit/form_fonts.h"

namespace rotalux {

namespace {

constexpr QRect kAboutButton(512, 19, 20, 20);
constexpr std::array<const char*, 3> kHints = {"Label2", "Label3", "Label4"};

QLabel* MakeLabel(const char* name, const char* caption, const QRect& place, QWidget* form) {
  auto* label = new QLabel(QString::fromUtf8(caption), form);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace

void BuildTitleLabels(QWidget* form) {
  MakeLabel("Label6", "Rotalux", QRect(219, 0, 258, 45), form)->setFont(TitleFont());
  MakeLabel("Label1", "V" ROTALUX_VERSION, QRect(483, 22, 23, 14), form)->setFont(VersionFont());
  MakeLabel(kHints[0], kChineseLimitCaption, QRect(547, 8, 141, 13), form);
  MakeLabel(kHints[1], kEnglishLimitCaption, QRect(547, 27, 153, 13), form);
  MakeLabel(kHints[2], "英文最多26个字母                ", QRect(547, 27, 144, 13), form)->hide();
  ColourHints(form);
}

void ColourHints(QWidget* form) {
  // Read from the form: its palette is the new one when it hears of a change,
  // its labels' only after.
  const QPalette window = form->palette();
  QPalette palette;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::WindowText,
                     HintColour(window.color(group, QPalette::Window)));
  }
  for (const char* name : kHints) {
    form->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly)->setPalette(palette);
  }
}

QToolButton* BuildAboutButton(QWidget* form) {
  auto* button = new QToolButton(form);
  button->setObjectName("BtnAbout");
  button->setText("?");
  button->setAutoRaise(true);
  // Out of the Tab order of the window's own controls; F1 reaches it.
  button->setFocusPolicy(Qt::NoFocus);
  button->setGeometry(kAboutButton);
  return button;
}

void NameAboutButton(QToolButton* button, LanguageMode mode) {
  const QString name = QString::fromUtf8(kAboutCaption.In(mode));
  button->setToolTip(QStringLiteral("%1 (F1)").arg(name));
  button->setAccessibleName(name);
}

}  // namespace rotalux
