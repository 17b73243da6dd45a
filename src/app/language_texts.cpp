#include "app/language_texts.h"

#include <array>

namespace rotalux {

namespace {

constexpr std::array<LanguageCaption, 12> kCaptions{{
    {"BtnStart", "开始   ", "Start     "},
    {"BtnStop", "停止   ", "Stop     "},
    {"BtnEditor", "编辑   ", "Editor  "},
    {"BtnOpen", "打开    ", "Open     "},
    {"BtnSend", "发送   ", "Download  "},
    {"BtnSave", "保存   ", "Save    "},
    {"BtnClear", "清除   ", "Clear    "},
    {"BtnExit", "退出    ", "Exit        "},
    // "Dispaly" is the heading's own spelling: keep it.
    {"DisplayDataLabel", "显示内容   ", "Dispaly Data"},
    {"OpenOptionLabel", "开幕方式   ", "Open Option"},
    {"CloseOptionLabel", "关幕方式   ", "Close Option"},
    {"TurnOptionLabel", "旋转方式\t  ", "Turn Option"},
}};

constexpr std::array<SpokenControl, 9> kSpokenControls{{
    {"ImageLed",
     {"风扇预览", "Fan preview"},
     {"点击“开始”后，按风扇显示的样子播放各行", "The lines as the fan paints them, after Start"}},
    // The language buttons show pictures of their words.
    {"BtnCn",
     {"中文", "Chinese"},
     {"中文界面，文字高 12 个 LED", "Chinese interface and 12-LED text mode"}},
    {"BtnEng",
     {"英文", "English"},
     {"英文界面，文字高 7 个 LED", "English interface and 7-LED text mode"}},
    {"GroupBox4", {"命令", "Commands"}, {}},
    {"GroupBox3", {"显示行", "Lines"}, {}},
    // The panels are read by their texts.
    {"USBStatusBar", {"状态", "Status"}, {}},
    {"MakerPanel", {}, {"制造商", "Maker"}},
    {"UsbStatePanel", {}, {"与风扇的连接", "Connection to the fan"}},
    {"DownloadProgress", {}, {"下载进度", "Download progress"}},
}};

struct EffectItemTexts {
  const char* chinese;
  const char* english;
};

constexpr std::array<EffectItemTexts, kOpenEffectCount> kOpenItems{{
    {"从左到右开    ", "Left to Right    "},
    {"从右到左开    ", "Right to Left    "},
    {"从两边到中间开    ", "Two nearby to Middle    "},
    {"从中间到两边开    ", "Middle to Two nearby    "},
    {"从上到下开    ", "Up to Down    "},
    {"从下到上开    ", "Down to Up    "},
}};

constexpr std::array<EffectItemTexts, kCloseEffectCount> kCloseItems{{
    {"从左到右关    ", "From left to right    "},
    {"从右到左关    ", "From right to left    "},
    {"从两边到中间关    ", "From two nearby to middle    "},
    {"从中间到两边关    ", "From middle to two nearby    "},
    {"从上到下关    ", "From up to down    "},
    {"从下到上关    ", "From down to up    "},
}};

constexpr std::array<EffectItemTexts, kTurnEffectCount> kTurnItems{{
    {"不转动    ", "No turn   "},
    {"顺时针转    ", "Clockwise    "},
    {"逆时针转    ", "Counterclockwise   "},
}};

std::span<const EffectItemTexts> ItemsOf(EffectList list) {
  switch (list) {
    case EffectList::Open:
      return kOpenItems;
    case EffectList::Close:
      return kCloseItems;
    case EffectList::Turn:
      return kTurnItems;
  }
  return {};
}

}  // namespace

std::span<const LanguageCaption> LanguageCaptions() {
  return kCaptions;
}

std::span<const SpokenControl> SpokenControls() {
  return kSpokenControls;
}

const char* EffectItem(EffectList list, int index, LanguageMode mode) {
  const EffectItemTexts& item = ItemsOf(list)[index];
  return mode == LanguageMode::Chinese ? item.chinese : item.english;
}

}  // namespace rotalux
