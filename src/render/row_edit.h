#pragma once

#include "table/message_table.h"

namespace rotalux {

// Shown, in both interface languages, while a row holds a character that
// its mode does not accept.
inline constexpr char kBadCharacterMessage[] = "The character input does not meet the requirement!";

// The hints on the limits above the table, Label2 and Label3, in both
// interface languages, with the blanks the window was laid out with.
inline constexpr char kChineseLimitCaption[] = "中文最多12个汉字               ";
inline constexpr char kEnglishLimitCaption[] = "English up to 26 characters        ";

// The words the mode buttons, BtnCn and BtnEng, show as their pictures.
inline constexpr char kChineseModeWord[] = "中文";
inline constexpr char kEnglishModeWord[] = "English";

// What a text change needs from the window besides the table.
class EntryFeedback {
 public:
  virtual ~EntryFeedback() = default;
  // A plain, modal message box with kBadCharacterMessage and an OK button;
  // returns when the user has closed it.
  virtual void ShowBadCharacterMessage() = 0;
  // Puts the caret of the edit of row `row` (1..12) after its last character.
  virtual void MoveCaretToEnd(int row) = 0;
};

// maskeditOnChange for the edit of row `row` (1..12): checks the text
// against the mode, cuts it to its limit, renders it into the image of the
// row's line, enables the next row and marks the table modified. Does
// nothing while SuppressEditChange is set.
void OnRowTextChanged(MessageTable& table, int row, EntryFeedback& feedback);

// maskeditOnClick for the edit of row `row` (1..12).
void OnRowClicked(MessageTable& table, int row);

}  // namespace rotalux
