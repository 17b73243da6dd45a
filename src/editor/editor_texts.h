#pragma once

#include "prompts/prompts.h"
#include "table/table_types.h"

namespace rotalux {

// Asked, in English in both languages, when the editor is left with a
// changed picture; OK stores it.
inline constexpr char kDataChangedQuestion[] = "Data has been changed, the need to save?";
inline constexpr char kDataChangedCaption[] = "Data archiving";

inline constexpr char kEditorCaption[] = "Editor";

// The pictures Import… offers, named in `mode`'s language.
FileFilter PictureFiles(LanguageMode mode);

// The captions the editor sets by language each time it draws the grid.
struct EditorCaptions {
  const char* angleGroup;
  const char* ok;
  const char* cancel;
  const char* undo;
  const char* redo;
  const char* import;
  const char* fontText;
  const char* undoTip;
  const char* redoTip;
  const char* importTip;
  const char* fontTextTip;
};

EditorCaptions EditorCaptionsIn(LanguageMode mode);

// The captions of the two small dialogs that make a picture from a file or
// from text in a font, set by language each time one opens.
struct SourceCaptions {
  const char* importTitle;
  const char* fontTextTitle;
  const char* file;
  const char* text;
  const char* font;
  const char* bold;
  const char* threshold;
  const char* invert;
};

SourceCaptions SourceCaptionsIn(LanguageMode mode);

}  // namespace rotalux
