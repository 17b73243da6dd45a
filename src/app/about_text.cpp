#include "app/about_text.h"

namespace rotalux {

std::string AboutText() {
  return std::string("Rotalux ") + ROTALUX_VERSION +
         "\n"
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
         "(in a Debian package: /usr/share/doc/rotalux/copyright).";
}

}  // namespace rotalux
