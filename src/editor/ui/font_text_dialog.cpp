/*
 * Turns typed text into a line's picture. The constructor puts its fields into the form the base
 * class built and connects each one to DrawText, which renders the text with the chosen font and
 * hands the result to SetPicture; from there the threshold and the report to listeners are the
 * base's work. Start must come before the dialog is shown, since it sets the mode and the
 * captions.
 */
#include "editor/ui/font_text_dialog.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "editor/font_text.h"
#include "window_kit/spoken_caption.h"

namespace rotalux {

FontTextDialog::FontTextDialog(QWidget* parent)
    : PictureSourceDialog(parent),
      textEdit_(new QLineEdit(this)),
      fontBox_(new QFontComboBox(this)),
      boldBox_(new QCheckBox(this)) {
  setObjectName("FontTextDialog");
  textEdit_->setObjectName("TextEdit");
  fontBox_->setObjectName("FontBox");
  boldBox_->setObjectName("BoldBox");
  InsertRow(0, textEdit_);
  InsertRow(1, fontBox_);
  // The check box shows its caption itself, so its row gets an empty label and bypasses
  // SetRowCaption.
  Form()->insertRow(2, QString(), boldBox_);
  connect(textEdit_, &QLineEdit::textChanged, this, &FontTextDialog::DrawText);
  connect(fontBox_, &QFontComboBox::currentFontChanged, this, &FontTextDialog::DrawText);
  connect(boldBox_, &QCheckBox::toggled, this, &FontTextDialog::DrawText);
}

void FontTextDialog::Start(LanguageMode mode) {
  mode_ = mode;
  const SourceCaptions captions = SourceCaptionsIn(mode);
  ShowCaptions(captions.fontTextTitle, captions);
  SetRowCaption(textEdit_, captions.text);
  SetRowCaption(fontBox_, captions.font);
  // The list is named by its form label; the field in it, where the family is
  // typed, has a name of its own.
  NameAfterCaption(fontBox_->lineEdit(), QString::fromUtf8(captions.font));
  boldBox_->setText(QString::fromUtf8(captions.bold));
  textEdit_->setFocus();
  // Fields unchanged since the last use emit no signal, yet the mode may differ, so the picture is
  // drawn here explicitly.
  DrawText();
}

void FontTextDialog::DrawText() {
  const FontChoice font{fontBox_->currentFont().family().toStdString(), boldBox_->isChecked()};
  SetPicture(DrawFontText(textEdit_->text().toStdU16String(), font, mode_), mode_);
}

}  // namespace rotalux
