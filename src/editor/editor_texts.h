#pragma once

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

// The captions the editor sets by language each time it draws the grid.
struct EditorCaptions {
  const char* angleGroup;
  const char* ok;
  const char* cancel;
};

EditorCaptions EditorCaptionsIn(LanguageMode mode);

}  // namespace rotalux
