#include "app/picture_import_dialog.h"

#include <QFormLayout>
#include <QLabel>

#include "editor/editor_texts.h"

namespace rotalux {

PictureImportDialog::PictureImportDialog(QWidget* parent)
    : PictureSourceDialog(kImportTitle, parent), fileLabel_(new QLabel(this)) {
  setObjectName("PictureImportDialog");
  fileLabel_->setObjectName("FileLabel");
  fileLabel_->setTextFormat(Qt::PlainText);
  Form()->insertRow(0, kFileCaption, fileLabel_);
}

void PictureImportDialog::Start(const Raster& picture, const QString& shownName,
                                LanguageMode mode) {
  fileLabel_->setText(shownName);
  SetPicture(picture, mode);
}

}  // namespace rotalux
