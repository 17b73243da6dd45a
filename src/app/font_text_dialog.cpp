#include "app/font_text_dialog.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/spoken_caption.h"
#include "editor/editor_texts.h"
#include "editor/font_text.h"

namespace rotalux {

FontTextDialog::FontTextDialog(QWidget* parent)
    : PictureSourceDialog(kFontTextTitle, parent),
      textEdit_(new QLineEdit(this)),
      fontBox_(new QFontComboBox(this)),
      boldBox_(new QCheckBox(kBoldCaption, this)) {
  setObjectName("FontTextDialog");
  textEdit_->setObjectName("TextEdit");
  fontBox_->setObjectName("FontBox");
  boldBox_->setObjectName("BoldBox");
  NameAfterCaption(textEdit_, kTextCaption);
  // The list is named by its form label; the field in it, where the family is
  // typed, has a name of its own.
  NameAfterCaption(fontBox_->lineEdit(), kFontCaption);
  Form()->insertRow(0, kTextCaption, textEdit_);
  Form()->insertRow(1, kFontCaption, fontBox_);
  Form()->insertRow(2, QString(), boldBox_);
  connect(textEdit_, &QLineEdit::textChanged, this, &FontTextDialog::DrawText);
  connect(fontBox_, &QFontComboBox::currentFontChanged, this, &FontTextDialog::DrawText);
  connect(boldBox_, &QCheckBox::toggled, this, &FontTextDialog::DrawText);
}

void FontTextDialog::Start(LanguageMode mode) {
  mode_ = mode;
  textEdit_->setFocus();
  DrawText();
}

void FontTextDialog::DrawText() {
  const FontChoice font{fontBox_->currentFont().family().toStdString(), boldBox_->isChecked()};
  SetPicture(DrawFontText(textEdit_->text().toStdU16String(), font, mode_), mode_);
}

}  // namespace rotalux
