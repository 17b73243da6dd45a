#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "editor/font_text.h"
#include "table/message_table.h"

namespace rotalux::cli {

// A row of `new` whose picture comes from a picture file or from a text set
// in a font, as the editor's Import… and Text… make it.
struct PictureRow {
  int row = 0;  // 1..8
  bool fromFile = false;
  std::string path;
  std::u16string text;
};

struct PictureOptions {
  std::vector<PictureRow> rows;
  std::optional<FontChoice> font;
  // The threshold level for every picture; Otsu's level of each when none.
  std::optional<int> level;
  bool invert = false;
};

// Takes args[i] when it is --picture ROW=FILE, --font-text ROW=TEXT,
// --font FAMILY[:bold], --threshold N or --invert, moving `i` onto its
// value; false for any other argument. `fault` tells a bad option or value.
bool ReadPictureOption(const Arguments& args, std::size_t& i, PictureOptions& options,
                       std::string& fault);

// What is missing or contradicts itself among the options, for a usage error.
std::optional<std::string> PictureOptionsFault(const PictureOptions& options);

// Makes every row's picture for the table's mode and stores it as the
// editor's OK does; none when all are made, else the one line that says why
// (a file that cannot be read, a font that is not installed), and then
// the table may hold some of them.
std::optional<std::string> PlacePictures(const PictureOptions& options, MessageTable& table);

}  // namespace rotalux::cli
