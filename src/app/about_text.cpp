#include "app/about_text.h"

namespace rotalux {

namespace {

constexpr LanguageText kAbout{
    "为 USB 旋转 LED 风扇编写、预览和下载信息。\n"
    "\n"
    "许可证：GNU 通用公共许可证第 2 版，或（由您选择）任何更高版本。\n"
    "\n"
    "字形取自以下字体：\n"
    "- 汉字（GB2312，12 × 12）：文泉驿点阵宋体（WenQuanYi Bitmap Song），GNU GPL 第 2 "
    "版，附字体嵌入例外。\n"
    "- 中文模式的 ASCII（6 × 12）：Terminus Font，SIL Open Font License 1.1。\n"
    "- 英文模式的 ASCII（5 × 7）：X11 misc-fixed 6x10，公有领域。\n"
    "- 图形符号：为 Rotalux 绘制，采用 Rotalux 的许可证。\n"
    "- 显示字体“kvr”：由 Terminus Font 的字形和这些图形符号制成，SIL Open Font License "
    "1.1。\n"
    "\n"
    "完整的声明见 Rotalux 附带的 NOTICE 文件（Debian 软件包中为 "
    "/usr/share/doc/rotalux/copyright）。",
    "Compose, preview and download messages for USB rotating LED fans.\n"
    "\n"
    "Licence: GNU General Public License, version 2 or (at your option) any later "
    "version.\n"
    "\n"
    "The glyphs are derived from these fonts:\n"
    "- Chinese characters (GB2312, 12 x 12): WenQuanYi Bitmap Song, GNU GPL version 2 "
    "with a font embedding exception.\n"
    "- ASCII in Chinese mode (6 x 12): Terminus Font, SIL Open Font License 1.1.\n"
    "- ASCII in English mode (5 x 7): X11 misc-fixed 6x10, public domain.\n"
    "- Pictograms: drawn for Rotalux, under its licence.\n"
    "- The display font \"kvr\": made from the Terminus Font glyphs and the pictograms, "
    "SIL Open Font License 1.1.\n"
    "\n"
    "The full notices are in the file NOTICE that comes with Rotalux "
    "(in a Debian package: /usr/share/doc/rotalux/copyright)."};

}  // namespace

std::string AboutText(LanguageMode mode) {
  return std::string("Rotalux ") + ROTALUX_VERSION + "\n" + kAbout.In(mode);
}

}  // namespace rotalux
