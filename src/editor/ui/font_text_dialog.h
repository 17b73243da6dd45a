#pragma once

#include "editor/ui/picture_source_dialog.h"

class QCheckBox;
class QFontComboBox;
class QLineEdit;

namespace rotalux {

// Text in any font…: a text set in an installed font, redrawn into the line
// as the text, the font or Bold change. It keeps its fields between uses.
class FontTextDialog : public PictureSourceDialog {
  Q_OBJECT

 public:
  explicit FontTextDialog(QWidget* parent);

  // Draws the fields' text for the mode's line; shows the dialog with
  // open() afterwards.
  void Start(LanguageMode mode);

 private:
  void DrawText();

  QLineEdit* textEdit_;
  QFontComboBox* fontBox_;
  QCheckBox* boldBox_;
  LanguageMode mode_ = LanguageMode::English;
};

}  // namespace rotalux
