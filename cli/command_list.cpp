#include "commands.h"

namespace rotalux::cli {

int RunGlyphs(const Arguments& args);
int RunRender(const Arguments& args);
int RunFrames(const Arguments& args);
int RunPreview(const Arguments& args);
int RunImage(const Arguments& args);
int RunSaveRoundtrip(const Arguments& args);
int RunNew(const Arguments& args);
int RunTable(const Arguments& args);
int RunSend(const Arguments& args);
int RunList(const Arguments& args);
int RunHit(const Arguments& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"glyphs", "--png FILE", "draws every glyph table scaled up on a pixel grid",
       "0 when FILE is written, 1 when it cannot be written, 2 on bad arguments", RunGlyphs},
      {"render", "--mode en|cn TEXT",
       "prints the 156 column words of TEXT drawn as a line of the mode, cut as typing cuts "
       "it; a cut, or a character drawn as another or not at all, is a warning on stderr",
       "0 when the words are printed, 2 on bad arguments or TEXT that is not UTF-8", RunRender},
      {"frames", "FILE.led --ticks N [--start-line K]",
       "runs the fan preview from line K (0..7) and prints the disc's 156 words after each "
       "tick",
       "0 when every tick is printed, 1 when FILE cannot be read or the output cannot be "
       "written, 2 on bad arguments",
       RunFrames},
      {"preview", "FILE.led -o OUT.gif|OUT.png [--size PX] [--cycles C] [--tick T]",
       "writes the fan preview as a looping GIF of C full cycles, or the still at tick T",
       "0 when OUT is written, 1 when FILE cannot be read or OUT cannot be written, 2 on bad "
       "arguments",
       RunPreview},
      {"image", "FILE.led [-o OUT.bin]",
       "prints the download image of a message file, 8 bytes a line, or writes it raw",
       "0 when the image is printed or written, 1 when FILE cannot be read or OUT cannot be "
       "written, 2 on bad arguments",
       RunImage},
      {"save-roundtrip", "IN.led OUT.led", "opens IN and saves it as OUT, as Open and Save do",
       "0 when OUT is written, 1 when IN cannot be read or OUT cannot be written, 2 on bad "
       "arguments",
       RunSaveRoundtrip},
      {"new",
       "-o OUT.led [--mode en|cn] [--truncate] [--picture ROW=FILE]... [--font-text ROW=TEXT]... "
       "[--font FAMILY[:bold]] [--threshold N] [--invert] ROW...",
       "writes a message file, one ROW per line: TEXT or TEXT@OPEN,CLOSE,TURN; a TEXT longer "
       "than its row is refused, or cut with --truncate and a warning; a character the mode "
       "draws as another is a warning; --picture and --font-text give row ROW (1..8) a picture "
       "from a PNG, JPEG, BMP, GIF or SVG file or TEXT set in an installed font, lit from "
       "luminance N (0..255, Otsu's level if not given), inverted with --invert; new "
       "--from-json FILE.json -o OUT.led takes the mode and rows from a rotalux-table/1 "
       "document instead, checked as ROWs are",
       "0 when OUT is written, 1 when it cannot be written, a picture file or FILE.json cannot "
       "be read or the font is not installed, 2 on bad arguments, a document that is not JSON "
       "or not a table, or a ROW the mode does not accept: too long without --truncate, or with "
       "a character the mode does not take or that the file cannot keep as it is drawn",
       RunNew},
      {"table", "FILE.led",
       "prints a message file as a rotalux-table/1 document, which new --from-json turns back "
       "into the file Open and Save would make of it",
       "0 when the document is printed, 1 when FILE cannot be read or the output cannot be "
       "written, 2 on bad arguments",
       RunTable},
      {"send",
       "FILE.led [--fan NODE|PORT | --all] [--timeout S] [--simulated-fan [--silent-after K] "
       "[--wrong-echo-at K] [--unplug-at K] [--in-use]]...",
       "downloads a message file's images to the first fan, to the fan named by --fan, or to "
       "every fan at once with --all, and prints one result line per fan: its port, the "
       "outcome, reports, time and, for a simulated fan, the SHA-256 it received; a row text "
       "the window would cut or not show is a warning; fails when a fan stops answering for S s "
       "(10, at least 0.1); each --simulated-fan adds a fan in the program that misbehaves as "
       "rotalux-virtual-fan's options after it say, or that --in-use says another program holds",
       "0 when every fan took the whole table, 1 when FILE cannot be read, the fan named is "
       "not there, a fan cannot be opened or is in use or a download fails, 2 on bad arguments",
       RunSend},
      {"hit", "--mode en|cn X Y",
       "prints the cell that a press at point (X, Y) of the picture editor's 500 x 500 grid "
       "toggles, as POSITION BIT, or none",
       "0 when the cell or none is printed, 2 on bad arguments", RunHit},
      {"list", "[--json]",
       "prints the fans connected now, one a line (or a JSON array): node, port path, serial, "
       "and ready or why it cannot be opened with the fix",
       "0 when some fan is ready or none is connected, 1 when none of the fans may be opened, "
       "2 on bad arguments",
       RunList},
  };
  return commands;
}

}  // namespace rotalux::cli
