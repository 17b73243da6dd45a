#pragma once

#include "editor/ui/picture_source_dialog.h"

class QLabel;

namespace rotalux {

// Import…: the picture read from a file, thresholded into the line.
class PictureImportDialog : public PictureSourceDialog {
  Q_OBJECT

 public:
  explicit PictureImportDialog(QWidget* parent);

  // Takes the picture read from the file named `shownName`; shows the
  // dialog with open() afterwards.
  void Start(const Raster& picture, const QString& shownName, LanguageMode mode);

 private:
  QLabel* fileLabel_;
};

}  // namespace rotalux
