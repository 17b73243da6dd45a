/*
 * Turns the text of a table document into a MessageFile, or into the first problem found. The text
 * is parsed under size, depth and string limits, then walked from the document down to its lines,
 * texts, effects and pictures, each step returning false as soon as something does not fit. A
 * change of one line is first merged into the whole table's document and then takes the same walk,
 * so both entries apply the same rules. The mode is read before the lines, since checking texts,
 * drawing them and judging picture bits all depend on it.
 */
#include <algorithm>
#include <initializer_list>

#include "files/shown_path.h"
#include "files/utf8.h"
#include "render/line_renderer.h"
#include "render/row_text_check.h"
#include "table_json/effect_names.h"
#include "table_json/row_text_notes.h"
#include "table_json/table_json.h"
#include "table_json/table_lines.h"

namespace rotalux {

namespace {

using Json = nlohmann::json;
namespace member = table_member;

// A table nests four levels deep: the document, its lines, a line, a picture.
constexpr int kMaxDepth = 4;
// No string of a table comes near this; texts are at most 99 characters.
constexpr std::size_t kMaxStringBytes = 4096;
// A .led row line gives its text's length in two digits.
constexpr std::size_t kMaxFileTextUnits = 99;
constexpr std::size_t kQuotedBytes = 32;
constexpr char kModeNames[] = "'en' or 'cn'";

// A value as a one-line message shows it: a string as it is, anything else
// as JSON, either cut short.
std::string Quote(const Json& value) {
  // Strings are taken raw because dump() would add JSON quotes and escapes. The cut counts bytes:
  // of a 40-byte string 32 are kept, followed by "...".
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  // Appended: GCC 12 warns falsely of "'" + string with optimisation.
  std::string shown(1, '\'');
  shown += ShownPath(text.substr(0, kQuotedBytes));
  return shown + (text.size() > kQuotedBytes ? "...'" : "'");
}

std::string QuoteName(const std::string& name) {
  return Quote(Json(name));
}

// Refuses, while parsing, what nests deeper or runs longer than a table can.
class Limits {
 public:
  // At the start of an object or array the parser passes the depth around it: 0 for the document,
  // 1 for its lines, 2 for a line, 3 for a picture. Depth 4 would therefore open a fifth level.
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
        depth >= kMaxDepth) {
      broken_ = "the document nests deeper than a table's " + std::to_string(kMaxDepth) + " levels";
    }
    if ((event == Json::parse_event_t::key || event == Json::parse_event_t::value) &&
        parsed.is_string() && parsed.get_ref<const std::string&>().size() > kMaxStringBytes) {
      broken_ =
          "the document holds a string longer than " + std::to_string(kMaxStringBytes) + " bytes";
    }
    // False makes the parser drop the value but not stop, and broken_ is never cleared, so whoever
    // started the parse has to ask Broken() afterwards.
    return broken_.empty();
  }
  const std::string& Broken() const { return broken_; }

 private:
  std::string broken_;
};

// nlohmann's own words for a syntax error, without the bytes it last read.
std::string SyntaxFault(const std::string& what) {
  // The wanted part starts at "parse error" with a space, which passes over the "parse_error" in
  // the exception's bracketed id. std::min gives substr the end of the string when the words are
  // missing, where npos would make it throw.
  std::string fault = what.substr(std::min(what.find("parse error"), what.size()));
  const std::size_t lastRead = fault.find("; last read");
  if (lastRead != std::string::npos) {
    const std::size_t expected = fault.find("; expected", lastRead);
    // "A; last read: B; expected C" becomes "A; expected C", and without an expected part just
    // "A".
    fault =
        fault.substr(0, lastRead) + (expected == std::string::npos ? "" : fault.substr(expected));
  }
  return ShownPath(fault);
}

// Holds one read: rows, images and warnings gather in file_ and warnings_ as the walk goes on, and
// problem_ is set when it stops. Nothing resets file_ or warnings_, so an instance serves a single
// document.
class Reader {
 public:
  explicit Reader(TextUse use) : use_(use) {}

  TableJsonRead Read(std::string_view document) {
    std::optional<Json> root = Parse(document);
    if (!root) return {std::nullopt, {}, problem_};
    return ReadRoot(*root);
  }

  TableJsonRead ReadChange(const MessageFile& file, int line, std::string_view change) {
    std::optional<Json> root = Parse(change);
    if (!root) return {std::nullopt, {}, problem_};
    if (!root->is_object()) {
      Fail(RowName(line - 1) + " is not an object", line, std::nullopt);
      return {std::nullopt, {}, problem_};
    }
    return ReadRoot(Changed(file, line, std::move(*root)));
  }

 private:
  // The document of `file` with line `line` replaced by `change`, whose mode
  // is the table's.
  static Json Changed(const MessageFile& file, int line, Json change) {
    Json document = Json::parse(TableJson(file).dump());
    if (change.contains(member::kMode)) {
      // A line in a document has no mode, so it moves to the top and leaves the line; left there,
      // OnlyMembers would refuse it. A change without one leaves the document's mode alone.
      document[member::kMode] = change[member::kMode];
      change.erase(member::kMode);
    }
    Json& lines = document[member::kLines];
    while (static_cast<int>(lines.size()) < line) lines.push_back(Json::object());
    for (int before = 0; before < line - 1; ++before) lines[before].erase(member::kInUse);
    lines[line - 1] = std::move(change);
    return document;
  }

  // The JSON of a document within the limits of a table, or none with the
  // problem.
  std::optional<Json> Parse(std::string_view document) {
    if (document.size() > kMaxTableJsonBytes) {
      return Refused(TableProblemKind::Unreadable, "the document is larger than 1 MiB");
    }
    // Said here: the JSON library's own words for it differ between releases.
    if (document.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      return Refused(TableProblemKind::Unreadable, "the document is empty");
    }
    Json root;
    Limits limits;
    try {
      // std::ref, because the parser takes its callback by value: a copy of Limits would keep the
      // breach to itself.
      root = Json::parse(document.begin(), document.end(), std::ref(limits));
    } catch (const Json::exception& e) {
      return Refused(TableProblemKind::Unreadable,
                     "the document is not JSON: " + SyntaxFault(e.what()));
    }
    // Looked at only once the parse has ended, so a syntax error anywhere in the text is reported
    // ahead of a breach. What broke a limit was still JSON, hence NotATable.
    if (!limits.Broken().empty()) return Refused(TableProblemKind::NotATable, limits.Broken());
    return root;
  }

  TableJsonRead ReadRoot(const Json& root) {
    if (!ReadDocument(root)) return {std::nullopt, {}, problem_};
    return {file_, warnings_, {}};
  }

  std::nullopt_t Refused(TableProblemKind kind, std::string detail) {
    problem_ = TableProblem{};
    problem_.kind = kind;
    problem_.detail = std::move(detail);
    return std::nullopt;
  }

  // Starts from a fresh TableProblem, so nothing of an earlier one shows through; its kind is
  // NotATable by default. The false it returns travels up the reading methods to ReadRoot.
  bool Fail(std::string detail, std::optional<int> line, std::optional<std::string> field) {
    problem_ = TableProblem{};
    problem_.detail = std::move(detail);
    problem_.line = line;
    problem_.field = std::move(field);
    return false;
  }

  // Every member of `object` is one of `known`.
  bool OnlyMembers(const Json& object, std::initializer_list<const char*> known,
                   const std::string& owner, std::optional<int> line) {
    for (const auto& item : object.items()) {
      // A structured binding cannot be captured by clang 14's lambdas.
      const std::string& name = item.key();
      if (std::ranges::none_of(known, [&](const char* k) { return name == k; })) {
        return Fail(owner + " has a member " + QuoteName(name) + " that a table does not have",
                    line, name);
      }
    }
    return true;
  }

  bool ReadDocument(const Json& root) {
    if (!root.is_object() || !root.contains(member::kFormat)) {
      return Fail(std::string("the document is not an object with the member 'format': '") +
                      kTableFormat + "'",
                  std::nullopt, member::kFormat);
    }
    const Json& format = root[member::kFormat];
    // A format that is not a string compares unequal, so it needs no type check. It is judged
    // before the other members, so a document of another format is refused for that and not for a
    // member it has.
    if (format != kTableFormat) {
      return Fail("the format " + Quote(format) + " is not '" + kTableFormat + "'", std::nullopt,
                  member::kFormat);
    }
    if (!OnlyMembers(root, {member::kFormat, member::kMode, member::kLines}, "the document",
                     std::nullopt)) {
      return false;
    }
    if (root.contains(member::kMode)) {
      const Json& mode = root[member::kMode];
      if (mode == kEnglishModeName) {
        file_.mode = LanguageMode::English;
      } else if (mode == kChineseModeName) {
        file_.mode = LanguageMode::Chinese;
      } else {
        return Fail("the mode " + Quote(mode) + " is not " + kModeNames, std::nullopt,
                    member::kMode);
      }
    }
    if (!root.contains(member::kLines)) return true;
    const Json& lines = root[member::kLines];
    if (!lines.is_array()) return Fail("the lines are not an array", std::nullopt, member::kLines);
    if (lines.size() > kUsableLines) {
      return Fail(
          std::to_string(lines.size()) + " rows given, at most " + std::to_string(kUsableLines),
          std::nullopt, member::kLines);
    }
    // In order, because ReadLine takes the number of rows stored so far as the number of lines in
    // use before it.
    for (std::size_t line = 0; line < lines.size(); ++line) {
      if (!ReadLine(lines[line], static_cast<int>(line))) return false;
    }
    return true;
  }

  bool ReadLine(const Json& line, int index) {
    const std::string name = RowName(index);
    if (!line.is_object()) return Fail(name + " is not an object", index + 1, std::nullopt);
    bool inUse = true;
    if (line.contains(member::kInUse)) {
      if (!line[member::kInUse].is_boolean()) {
        return Fail(name + ": inUse is not true or false", index + 1, member::kInUse);
      }
      inUse = line[member::kInUse].get<bool>();
    }
    if (inUse && index > static_cast<int>(file_.rows.size())) {
      return Fail(name + " is in use after a row that is not; the rows in use come first",
                  index + 1, member::kInUse);
    }
    if (line.contains(member::kAllBits) && !line.contains(member::kPicture)) {
      return Fail(name + ": allBits needs a picture", index + 1, member::kAllBits);
    }
    // Applies with or without a picture: a first line with inUse false is refused either way.
    if (!inUse && file_.rows.empty()) {
      return Fail(name + " is not in use, and a table without rows in use keeps no pictures",
                  index + 1, member::kInUse);
    }
    if (!inUse) {
      return OnlyMembers(line, {member::kInUse, member::kPicture, member::kAllBits},
                         name + ", which is not in use,", index + 1) &&
             ReadPicture(line, index, file_.images[index]);
    }
    if (!OnlyMembers(line,
                     {member::kText, "open", "close", "turn", member::kPicture, member::kAllBits,
                      member::kInUse},
                     name, index + 1)) {
      return false;
    }
    RowRecord row;
    std::u16string text;
    if (!ReadText(line, index, text) || !ReadEffect(line, index, EffectList::Open, row.open) ||
        !ReadEffect(line, index, EffectList::Close, row.close) ||
        !ReadEffect(line, index, EffectList::Turn, row.turn)) {
      return false;
    }
    ColumnImage& image = file_.images[index];
    if (line.contains(member::kPicture)) {
      if (!CheckLabel(text, index) || !ReadPicture(line, index, image)) return false;
    } else {
      if (!CheckTyped(text, index)) return false;
      // Drawn from the text as typed, before FileKeptText: a pictogram that code page 936 lacks
      // stays in the image though the stored text loses it.
      RenderLine(file_.mode, text, image);
    }
    row.text = FileKeptText(text);
    file_.rows.push_back(std::move(row));
    return true;
  }

  bool ReadText(const Json& line, int index, std::u16string& text) {
    if (!line.contains(member::kText)) return true;
    const Json& value = line[member::kText];
    // The parser has refused every string that is not UTF-8.
    const std::optional<std::u16string> units =
        value.is_string() ? Utf8ToUtf16(value.get_ref<const std::string&>()) : std::nullopt;
    if (!units)
      return Fail(RowName(index) + ": the text is not a string", index + 1, member::kText);
    text = *units;
    return true;
  }

  bool ReadEffect(const Json& line, int index, EffectList list, int& effect) {
    const char* name = EffectMember(list);
    if (!line.contains(name)) return true;
    const Json& value = line[name];
    // Only names count: an index such as 1, though it is what the row stores, is refused because
    // it is not a string.
    const std::optional<int> item =
        value.is_string() ? EffectNamed(list, value.get_ref<const std::string&>()) : std::nullopt;
    if (!item) {
      return Fail(RowName(index) + ": the " + name + " effect " + Quote(value) + " is not one of " +
                      EffectNames(list),
                  index + 1, name);
    }
    effect = *item;
    return true;
  }

  bool FailAt(std::string detail, int index, const CharacterFinding& finding) {
    // Comes first, since Fail clears the whole problem; set before it, character and position
    // would be lost.
    Fail(std::move(detail), index + 1, member::kText);
    std::string character;
    AppendUtf8(finding.character, character);
    problem_.character = character;
    problem_.position = finding.position;
    return false;
  }

  // A text typed into its row as `new` types it: refused or warned of in
  // the words of the reader's use.
  bool CheckTyped(const std::u16string& text, int index) {
    const RowTextCheck check = CheckRowText(file_.mode, text);
    const NotedRow row{index + 1, RowName(index)};
    // One finding at a time, so that a refusal names its character.
    for (const CharacterFinding& finding : check.characters) {
      for (TextNote& note : RowTextNotes({{finding}, {}}, file_.mode, row, use_)) {
        if (note.refusal) return FailAt(std::move(note.text), index, finding);
        // Warnings reach the caller only if the rest of the document reads too; ReadRoot returns
        // none with a problem.
        warnings_.push_back(std::move(note.text));
      }
    }
    if (check.tooLong) {
      // A check with only a length yields exactly one note, a refusal, so the loop returns on its
      // first pass. Character and position stay unset, as the fault is the whole text's.
      for (TextNote& note : RowTextNotes({{}, check.tooLong}, file_.mode, row, use_)) {
        return Fail(std::move(note.text), index + 1, member::kText);
      }
    }
    return true;
  }

  // The text of a row with a picture is not drawn; it has only to fit a
  // .led row line as it is.
  bool CheckLabel(const std::u16string& text, int index) {
    const std::string place = RowName(index) + ", character ";
    // Only the characters of the check matter here; its length limit and what the mode can draw
    // are passed over, because the picture takes the place of the drawing.
    for (const CharacterFinding& finding : CheckRowText(file_.mode, text).characters) {
      const std::string where = place + std::to_string(finding.position) + " as typed: ";
      if (finding.character == u'\r' || finding.character == u'\n') {
        return FailAt(where + "a line break cannot be kept in a .led file, whose rows are lines",
                      index, finding);
      }
      if (finding.outsideFile) {
        return FailAt(where + ShownCharacter(finding.character) +
                          " cannot be kept in a .led file, since code page 936 lacks it",
                      index, finding);
      }
    }
    const std::size_t units = FileKeptText(text).size();
    if (units > kMaxFileTextUnits) {
      return Fail(RowName(index) + "'s text is " + std::to_string(units) +
                      " UTF-16 units long, and a .led file keeps at most " +
                      std::to_string(kMaxFileTextUnits),
                  index + 1, member::kText);
    }
    return true;
  }

  bool ReadPicture(const Json& line, int index, ColumnImage& image) {
    const std::string name = RowName(index);
    bool allBits = false;
    if (line.contains(member::kAllBits)) {
      if (!line[member::kAllBits].is_boolean()) {
        return Fail(name + ": allBits is not true or false", index + 1, member::kAllBits);
      }
      allBits = line[member::kAllBits].get<bool>();
    }
    // Only an unused line gets here without a picture, and its image is then left as it is.
    if (!line.contains(member::kPicture)) return true;
    const Json& picture = line[member::kPicture];
    if (!picture.is_array() || picture.size() != kColumns) {
      return Fail(name + "'s picture is not " + std::to_string(kColumns) + " column words",
                  index + 1, member::kPicture);
    }
    // allBits lifts the mode's limit; otherwise a bit outside the mask is refused. With a mask of
    // 0x0FFF, say, the word 0x1000 leaves 0x1000 after & ~leds.
    const std::uint16_t leds = allBits ? 0xFFFF : ModeLedBits(file_.mode);
    for (int c = 0; c < kColumns; ++c) {
      const Json& word = picture[c];
      const std::string column = name + "'s picture column " + std::to_string(c);
      // The parser types whole numbers without a minus sign as unsigned, so -1, 1.0 and strings
      // fail the first test and get() is not reached. The range is tested at 64 bits, before the
      // cast, which would turn 65536 into 0.
      if (!word.is_number_unsigned() || word.get<std::uint64_t>() > 0xFFFF) {
        return Fail(column + ", " + Quote(word) + ", is not a number 0..65535", index + 1,
                    member::kPicture);
      }
      image[c] = static_cast<std::uint16_t>(word.get<std::uint64_t>());
      if ((image[c] & ~leds) != 0) {
        return Fail(column + ", " + std::to_string(image[c]) + ", lights LEDs that " +
                        (file_.mode == LanguageMode::English ? "English" : "Chinese") +
                        " mode does not have (it has bits 0.." +
                        std::to_string(LedRows(file_.mode) - 1) +
                        "); allBits: true keeps every bit",
                    index + 1, member::kPicture);
      }
    }
    return true;
  }

  TextUse use_;
  MessageFile file_;
  std::vector<std::string> warnings_;
  TableProblem problem_;
};

}  // namespace

TableJsonRead ReadTableJson(std::string_view document, TextUse use) {
  return Reader(use).Read(document);
}

TableJsonRead ReadLineChange(const MessageFile& file, int line, std::string_view change,
                             TextUse use) {
  return Reader(use).ReadChange(file, line, change);
}

}  // namespace rotalux
