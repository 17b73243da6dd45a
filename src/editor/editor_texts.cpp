#include "editor/editor_texts.h"

namespace rotalux {

namespace {

constexpr char kPicturePatterns[] = "*.png *.jpg *.jpeg *.bmp *.gif *.svg *.svgz";

}  // namespace

FileFilter PictureFiles(LanguageMode mode) {
  return {mode == LanguageMode::Chinese ? "图片" : "Pictures", kPicturePatterns};
}

EditorCaptions EditorCaptionsIn(LanguageMode mode) {
  if (mode == LanguageMode::English) {
    return {"Angle:",
            "Ok",
            "Cancel",
            "Undo",
            "Redo",
            "Import…",
            "Text…",
            "Undo (Ctrl+Z)",
            "Redo (Ctrl+Shift+Z)",
            "Import a picture (Ctrl+O)",
            "Text in any font…"};
  }
  // The angle, OK and Cancel captions end in four blanks.
  return {"旋转角度:    ",
          "确定    ",
          "放弃    ",
          "撤销",
          "重做",
          "导入…",
          "文字…",
          "撤销 (Ctrl+Z)",
          "重做 (Ctrl+Shift+Z)",
          "导入图片 (Ctrl+O)",
          "任意字体的文字…"};
}

SourceCaptions SourceCaptionsIn(LanguageMode mode) {
  if (mode == LanguageMode::English) {
    return {"Import picture", "Text in any font", "File:", "Text:", "Font:",
            "Bold",           "Threshold:",       "Invert"};
  }
  return {"导入图片", "任意字体的文字", "文件:", "文字:", "字体:", "粗体", "阈值:", "反相"};
}

}  // namespace rotalux
