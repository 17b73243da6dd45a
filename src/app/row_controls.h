#pragma once

#include <array>
#include <string>

#include "table/table_row.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace rotalux {

// One row of the table on screen: the number label L<n>, the edit ME<n> and
// the open, close and turn lists CBA<n>, CBB<n>, CBC<n>. The controls belong
// to their parent widget; this only reaches them.
class RowControls : public TableRow {
 public:
  // Builds the controls of row `row` (1..12) at their places in `parent`.
  RowControls(int row, QWidget* parent);

  std::u16string Text() const override;
  // Keeps a longer text whole (one from a file): the edit's maximum length
  // stretches to hold it and returns to 26 once the text fits again. The
  // caret stays where it was, as far as the new text reaches.
  void SetText(const std::u16string& text) override;
  int ItemIndex(EffectList list) const override;
  void SetItemIndex(EffectList list, int index) override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  void ResetLists(LanguageMode mode) override;
  // Names the edit and the lists for a screen reader in `mode`'s language.
  void NameFor(LanguageMode mode);

  QLabel* Label() const { return label_; }
  QLineEdit* Edit() const { return edit_; }
  QComboBox* List(EffectList list) const;

 private:
  std::array<QWidget*, 5> Controls() const;

  int row_;
  QLabel* label_;
  QLineEdit* edit_;
  QComboBox* open_;
  QComboBox* close_;
  QComboBox* turn_;
  // The hidden labels that name the lists.
  std::array<QLabel*, 3> listNames_;
};

}  // namespace rotalux
