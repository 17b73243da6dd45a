#pragma once

#include <QDialog>

#include "editor/picture_columns.h"

class QFormLayout;

namespace rotalux {

class ThresholdControls;

// A small dialog over the editor that makes a line's picture from outside
// the grid, with the threshold controls and OK and Cancel. Every change
// is reported at once, so the editor can show the result before OK.
class PictureSourceDialog : public QDialog {
  Q_OBJECT

 public:
  PictureSourceDialog(const char* title, QWidget* parent);

  // The picture as the line would hold it with the controls as they are.
  ColumnImage Picture() const;

 signals:
  void pictureChanged();

 protected:
  // A new picture, fitted to the mode's line; the level moves to the
  // picture's Otsu level and the change is reported.
  void SetPicture(const Raster& picture, LanguageMode mode);
  // The rows a dialog adds above the threshold controls.
  QFormLayout* Form() const { return form_; }

 private:
  QFormLayout* form_;
  ThresholdControls* threshold_;
  Raster fitted_;
  LanguageMode mode_ = LanguageMode::English;
};

}  // namespace rotalux
