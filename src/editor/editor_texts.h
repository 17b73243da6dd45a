#pragma once

#include "prompts/prompts.h"
#include "table/table_types.h"

namespace rotalux {

// Asked, in English in both languages, when the editor is left with a
// changed picture; OK stores it.
inline constexpr char kDataChangedQuestion[] = "Data has been changed, the need to save?";
inline constexpr char kDataChangedCaption[] = "Data archiving";

inline constexpr char kEditorCaption[] = "Editor";
// The history buttons read the same in both languages.
inline constexpr char kUndoCaption[] = "Undo";
inline constexpr char kRedoCaption[] = "Redo";

// The buttons and small dialogs that make a picture from outside the grid,
// the same in both languages.
inline constexpr char kImportCaption[] = "Import…";
inline constexpr char kFontTextCaption[] = "Text…";
inline constexpr char kFontTextTip[] = "Text in any font…";
inline constexpr char kImportTitle[] = "Import picture";
inline constexpr char kFontTextTitle[] = "Text in any font";
inline constexpr char kFileCaption[] = "File:";
inline constexpr char kTextCaption[] = "Text:";
inline constexpr char kFontCaption[] = "Font:";
inline constexpr char kBoldCaption[] = "Bold";
inline constexpr char kThresholdCaption[] = "Threshold:";
inline constexpr char kInvertCaption[] = "Invert";

// The pictures Import… offers.
inline const FileFilter kPictureFiles{"Pictures", "*.png *.jpg *.jpeg *.bmp *.gif *.svg *.svgz"};

// The captions the editor sets by language each time it draws the grid.
struct EditorCaptions {
  const char* angleGroup;
  const char* ok;
  const char* cancel;
};

EditorCaptions EditorCaptionsIn(LanguageMode mode);

}  // namespace rotalux
