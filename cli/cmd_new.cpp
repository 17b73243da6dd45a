// rotalux-cli new -o OUT.led [--mode en|cn] [--truncate] [picture options]
// ROW...: a message file composed from the shell, one ROW per display line,
// TEXT or TEXT@OPEN,CLOSE,TURN. Each text is typed into its row, where the
// renderer of the mode draws its image. Nothing is changed silently: a text
// longer than the row is refused, or cut with --truncate and a warning; a
// character that the mode does not take or a message file cannot hold is
// refused, one that the mode draws as another is warned about. --picture and
// --font-text give a row the picture the editor's Import… and Text… would;
// such a row's text stays empty. --from-json takes the rows from a table
// document instead.

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "files/message_file_writer.h"
#include "files/utf8.h"
#include "new_from_json.h"
#include "picture_rows.h"
#include "render/row_edit.h"
#include "render/row_text_check.h"
#include "table/message_table.h"
#include "table_json/row_text_notes.h"

namespace rotalux::cli {
namespace {

constexpr EffectList kEffectOrder[] = {EffectList::Open, EffectList::Close, EffectList::Turn};

struct RowArgument {
  std::u16string text;
  std::array<int, 3> effects{};
};

// Typing into a row asks the window for two things; the texts typed here
// have been checked before, so neither is needed.
class NoFeedback : public EntryFeedback {
 public:
  void ShowBadCharacterMessage() override {}
  void MoveCaretToEnd(int) override {}
};

// Checks every row's text before any is typed: the refusals go into
// `refusals`, and the warnings, a cut of --truncate among them, into
// `warnings`; a text that --truncate cuts is cut in `rows`.
void CheckRows(LanguageMode mode, bool truncate, std::vector<RowArgument>& rows,
               std::vector<std::string>& refusals, std::vector<std::string>& warnings) {
  for (std::size_t line = 0; line < rows.size(); ++line) {
    std::u16string& text = rows[line].text;
    const NotedRow row{static_cast<int>(line) + 1, "row " + std::to_string(line + 1)};
    RowTextCheck check = CheckRowText(mode, text);
    if (check.tooLong && truncate) {
      warnings.push_back(CutNote(*check.tooLong, text, row));
      text.resize(check.tooLong->keptUnits);
      check = CheckRowText(mode, text);
    }
    for (TextNote& note : RowTextNotes(check, mode, row, TextUse::New)) {
      (note.refusal ? refusals : warnings).push_back(std::move(note.text));
    }
  }
}

// "O,C,T": three digits, each an index of its list.
std::optional<std::array<int, 3>> ReadEffects(std::string_view digits) {
  if (digits.size() != 5 || digits[1] != ',' || digits[3] != ',') return std::nullopt;
  std::array<int, 3> effects{};
  for (int i = 0; i < 3; ++i) {
    const char digit = digits[2 * i];
    if (digit < '0' || digit > '9') return std::nullopt;
    effects[i] = digit - '0';
    if (effects[i] >= EffectCount(kEffectOrder[i])) return std::nullopt;
  }
  return effects;
}

// The text may hold "@" itself: only a last "@" followed by nothing but
// digits and commas starts the effects.
std::optional<RowArgument> ReadRow(std::string_view arg, std::string& fault) {
  std::string_view text = arg;
  RowArgument row;
  const std::size_t at = arg.rfind('@');
  const std::string_view tail = at == std::string_view::npos ? "" : arg.substr(at + 1);
  if (!tail.empty() && tail.find_first_not_of("0123456789,") == std::string_view::npos) {
    const std::optional<std::array<int, 3>> effects = ReadEffects(tail);
    if (!effects) {
      fault = "effects '" + std::string(tail) + "' are not OPEN,CLOSE,TURN in 0..5,0..5,0..2";
      return std::nullopt;
    }
    row.effects = *effects;
    text = arg.substr(0, at);
  }
  const std::optional<std::u16string> units = Utf8ToUtf16(text);
  if (!units) {
    fault = "the text is not valid UTF-8";
    return std::nullopt;
  }
  row.text = *units;
  return row;
}

}  // namespace

int RunNew(const Arguments& args) {
  if (std::ranges::find(args, "--from-json") != args.end()) return RunNewFromJson(args);
  std::optional<std::string> output;
  std::optional<LanguageMode> mode;
  std::vector<RowArgument> rows;
  PictureOptions pictures;
  bool truncate = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string fault;
    if (ReadPictureOption(args, i, pictures, fault)) {
      if (!fault.empty()) return UsageError("new: " + fault);
    } else if (args[i] == "--truncate") {
      truncate = true;
    } else if ((args[i] == "-o" && output) || (args[i] == "--mode" && mode)) {
      // Taken as a row, it would put the option's name and value into the table.
      return UsageError("new: " + args[i] + " is given twice");
    } else if (args[i] == "-o") {
      if (i + 1 == args.size()) return UsageError("new: -o needs a file name");
      output = args[++i];
    } else if (args[i] == "--mode") {
      if (i + 1 == args.size()) return UsageError("new: --mode needs en or cn");
      mode = ModeNamed(args[++i]);
      if (!mode) return UnknownMode("new", args[i]);
    } else {
      const std::optional<RowArgument> row = ReadRow(args[i], fault);
      if (!row) return UsageError("new: row " + std::to_string(rows.size() + 1) + ": " + fault);
      rows.push_back(*row);
    }
  }
  if (!output) return UsageError("new: -o OUT.led is missing");
  if (rows.size() > kUsableLines) {
    return UsageError("new: " + std::to_string(rows.size()) + " rows given, at most " +
                      std::to_string(kUsableLines));
  }
  if (const std::optional<std::string> fault = PictureOptionsFault(pictures)) {
    return UsageError("new: " + *fault);
  }
  for (const PictureRow& picture : pictures.rows) {
    const auto line = static_cast<std::size_t>(picture.row - 1);
    if (line < rows.size() && !rows[line].text.empty()) {
      return UsageError("new: row " + std::to_string(picture.row) +
                        " has a text and a picture; a picture row's text is empty");
    }
  }

  PlainMessageTable table(mode.value_or(LanguageMode::English));
  std::vector<std::string> refusals;
  std::vector<std::string> warnings;
  CheckRows(table.Mode, truncate, rows, refusals, warnings);
  if (!refusals.empty()) {
    for (const std::string& refusal : refusals) UsageError("new: " + refusal);
    return kExitUsage;
  }
  for (const std::string& warning : warnings) Warning("new", warning);
  for (std::size_t line = 0; line < rows.size(); ++line) {
    TableRow& row = table.Row(static_cast<int>(line));
    row.SetText(rows[line].text);
    NoFeedback feedback;
    OnRowTextChanged(table, static_cast<int>(line) + 1, feedback);
    for (int i = 0; i < 3; ++i) row.SetItemIndex(kEffectOrder[i], rows[line].effects[i]);
  }
  if (const std::optional<std::string> fault = PlacePictures(pictures, table)) {
    return Failure("new: " + *fault);
  }
  int rowsGiven = static_cast<int>(rows.size());
  for (const PictureRow& picture : pictures.rows) rowsGiven = std::max(rowsGiven, picture.row);
  table.RowsInUse = static_cast<std::uint8_t>(rowsGiven);
  if (const std::optional<std::string> fault = WriteMessageFile(*output, table)) {
    return Failure(*fault);
  }
  return kExitOk;
}

}  // namespace rotalux::cli
