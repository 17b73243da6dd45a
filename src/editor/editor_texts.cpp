#include "editor/editor_texts.h"

namespace rotalux {

EditorCaptions EditorCaptionsIn(LanguageMode mode) {
  if (mode == LanguageMode::English) return {"Angle:", "Ok", "Cancel"};
  // The Chinese captions end in four blanks.
  return {"旋转角度:    ", "确定    ", "放弃    "};
}

}  // namespace rotalux
