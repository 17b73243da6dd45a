#pragma once

#include <QDialog>

#include "editor/editor_texts.h"
#include "editor/picture_columns.h"

class QFormLayout;
class QWidget;

namespace rotalux {

class ThresholdControls;

// A small dialog over the editor that makes a line's picture from outside
// the grid, with the threshold controls and OK and Cancel. Every change
// is reported at once, so the editor can show the result before OK.
class PictureSourceDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PictureSourceDialog(QWidget* parent);

  // The picture as the line would hold it with the controls as they are.
  ColumnImage Picture() const;

 signals:
  void pictureChanged();

 protected:
  // A new picture, fitted to the mode's line; the level moves to the
  // picture's Otsu level and the change is reported.
  void SetPicture(const Raster& picture, LanguageMode mode);
  // Adds a row above the threshold controls (or below the rows added
  // before), its caption set later by SetRowCaption.
  void InsertRow(int row, QWidget* field);
  QFormLayout* Form() const { return form_; }
  // The title and the threshold row's captions in the language of `captions`.
  void ShowCaptions(const char* title, const SourceCaptions& captions);
  // The caption of the form row that holds `field`.
  void SetRowCaption(QWidget* field, const char* caption);

 private:
  QFormLayout* form_;
  ThresholdControls* threshold_;
  Raster fitted_;
  LanguageMode mode_ = LanguageMode::English;
};

}  // namespace rotalux
