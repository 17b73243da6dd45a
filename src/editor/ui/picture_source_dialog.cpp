/*
 * Holds what the picture dialogs share: a form with the threshold row, the OK and Cancel buttons,
 * and the picture fitted to the line. A derived dialog adds its rows, sets the captions and calls
 * SetPicture; listeners then get pictureChanged and fetch the result with Picture. Picture
 * thresholds the stored fitted copy anew on each call, so moving the level needs no new fitting.
 */
#include "editor/ui/picture_source_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/ui/threshold_controls.h"
#include "window_kit/form_fonts.h"
#include "window_kit/spoken_caption.h"

namespace rotalux {

PictureSourceDialog::PictureSourceDialog(QWidget* parent)
    : QDialog(parent), form_(new QFormLayout), threshold_(new ThresholdControls(this)) {
  setFont(WindowFont());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName("SourceButtons");
  // Added first, this row moves down as derived constructors insert theirs at lower indexes.
  InsertRow(0, threshold_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(threshold_, &ThresholdControls::changed, this, &PictureSourceDialog::pictureChanged);
}

ColumnImage PictureSourceDialog::Picture() const {
  return PictureColumns(fitted_, mode_, threshold_->Value());
}

void PictureSourceDialog::ShowCaptions(const char* title, const SourceCaptions& captions) {
  setWindowTitle(QString::fromUtf8(title));
  SetRowCaption(threshold_, captions.threshold);
  threshold_->ShowCaptions(captions.threshold, captions.invert);
}

void PictureSourceDialog::InsertRow(int row, QWidget* field) {
  auto* label = new QLabel(this);
  label->setBuddy(field);
  form_->insertRow(row, label, field);
}

void PictureSourceDialog::SetRowCaption(QWidget* field, const char* caption) {
  const QString text = QString::fromUtf8(caption);
  // A field without a label in the form is passed over here.
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(field))) label->setText(text);
  // A label field is read by what it shows (the file's name), not by its row.
  if (!qobject_cast<QLabel*>(field)) NameAfterCaption(field, text);
}

void PictureSourceDialog::SetPicture(const Raster& picture, LanguageMode mode) {
  fitted_ = FitToLine(picture, mode);
  mode_ = mode;
  // SetLevel is silent, so a new picture gives one report, sent when picture, mode and level
  // agree. Invert stays as the user left it.
  threshold_->SetLevel(OtsuLevel(fitted_));
  emit pictureChanged();
}

}  // namespace rotalux
