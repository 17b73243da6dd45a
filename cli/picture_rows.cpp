#include "picture_rows.h"

#include <algorithm>

#include "arguments.h"
#include "command_line/offscreen_gui.h"
#include "editor/grid_editor.h"
#include "editor/picture_file.h"
#include "files/shown_path.h"
#include "files/utf8.h"

namespace rotalux::cli {

namespace {

constexpr char kBoldSuffix[] = ":bold";

// "ROW=VALUE" with ROW 1..8: the row, and VALUE in `value`.
std::optional<int> ReadRowValue(const std::string& arg, std::string& value) {
  const std::size_t equals = arg.find('=');
  if (equals == std::string::npos) return std::nullopt;
  value = arg.substr(equals + 1);
  return ParseNumber(std::string_view(arg).substr(0, equals), 1, kUsableLines);
}

// Adds the row of "--picture ROW=FILE" or "--font-text ROW=TEXT"; on a bad value
// `fault` says why.
void AddRow(const std::string& option, const std::string& arg, PictureOptions& options,
            std::string& fault) {
  PictureRow picture;
  std::string value;
  const std::optional<int> row = ReadRowValue(arg, value);
  if (!row) {
    fault = option + ": '" + ShownPath(arg) + "' is not ROW=VALUE with ROW 1.." +
            std::to_string(kUsableLines);
    return;
  }
  if (std::ranges::any_of(options.rows, [&](const PictureRow& r) { return r.row == *row; })) {
    fault = option + ": row " + std::to_string(*row) + " already has a picture";
    return;
  }
  picture.row = *row;
  picture.fromFile = option == "--picture";
  if (picture.fromFile) {
    picture.path = value;
  } else if (const std::optional<std::u16string> text = Utf8ToUtf16(value)) {
    picture.text = *text;
  } else {
    fault = option + ": the text is not valid UTF-8";
    return;
  }
  options.rows.push_back(picture);
}

FontChoice FontNamed(const std::string& value) {
  if (value.ends_with(kBoldSuffix)) {
    return {value.substr(0, value.size() - std::string_view(kBoldSuffix).size()), true};
  }
  return {value, false};
}

}  // namespace

bool ReadPictureOption(const Arguments& args, std::size_t& i, PictureOptions& options,
                       std::string& fault) {
  const std::string& option = args[i];
  if (option == "--invert") {
    options.invert = true;
    return true;
  }
  if (option != "--picture" && option != "--font-text" && option != "--font" &&
      option != "--threshold") {
    return false;
  }
  if (i + 1 == args.size()) {
    fault = option + " needs a value";
    return true;
  }
  const std::string& value = args[++i];
  if (option == "--picture" || option == "--font-text") {
    AddRow(option, value, options, fault);
  } else if (option == "--font") {
    if (options.font) fault = "--font is given twice";
    options.font = FontNamed(value);
    if (options.font->family.empty()) fault = "--font needs a family name";
  } else {
    options.level = ParseNumber(value, 0, kLevels - 1);
    if (!options.level) {
      fault =
          "--threshold '" + ShownPath(value) + "' is not a level 0.." + std::to_string(kLevels - 1);
    }
  }
  return true;
}

std::optional<std::string> PictureOptionsFault(const PictureOptions& options) {
  const bool anyText =
      std::ranges::any_of(options.rows, [](const PictureRow& r) { return !r.fromFile; });
  if (anyText && !options.font) return "--font-text needs --font FAMILY[:bold]";
  return std::nullopt;
}

std::optional<std::string> PlacePictures(const PictureOptions& options, MessageTable& table) {
  if (options.rows.empty()) return std::nullopt;
  const OffscreenGui gui("rotalux-cli");
  if (options.font && !FontInstalled(options.font->family)) {
    return "font '" + ShownPath(options.font->family) + "' is not installed";
  }
  GridEditor editor(table);
  for (const PictureRow& row : options.rows) {
    std::string fault;
    const std::optional<Raster> picture = row.fromFile
                                              ? ReadPictureFile(row.path, table.Mode, fault)
                                              : DrawFontText(row.text, *options.font, table.Mode);
    if (!picture) return fault;
    const Raster fitted = FitToLine(*picture, table.Mode);
    const Threshold threshold{options.level.value_or(OtsuLevel(fitted)), options.invert};
    editor.Open(row.row - 1);
    editor.ShowCandidate(PictureColumns(fitted, table.Mode, threshold));
    editor.KeepCandidate();
    editor.Accept();
  }
  return std::nullopt;
}

}  // namespace rotalux::cli
