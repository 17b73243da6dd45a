/*
 * Offers an already decoded picture for a line: Start fills in the captions and the file's name,
 * then passes the picture to the base class, which fits, thresholds and reports it.
 */
#include "editor/ui/picture_import_dialog.h"

#include <QLabel>

namespace rotalux {

PictureImportDialog::PictureImportDialog(QWidget* parent)
    : PictureSourceDialog(parent), fileLabel_(new QLabel(this)) {
  setObjectName("PictureImportDialog");
  fileLabel_->setObjectName("FileLabel");
  // A file name containing something like <b> is shown literally, not as rich text.
  fileLabel_->setTextFormat(Qt::PlainText);
  InsertRow(0, fileLabel_);
}

void PictureImportDialog::Start(const Raster& picture, const QString& shownName,
                                LanguageMode mode) {
  const SourceCaptions captions = SourceCaptionsIn(mode);
  ShowCaptions(captions.importTitle, captions);
  SetRowCaption(fileLabel_, captions.file);
  fileLabel_->setText(shownName);
  SetPicture(picture, mode);
}

}  // namespace rotalux
