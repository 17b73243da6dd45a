#include "table_json/row_text_notes.h"

#include <cstdio>
#include <utility>

#include "files/shown_path.h"
#include "files/utf8.h"
#include "render/row_edit.h"

namespace rotalux {

namespace {

constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastPrintable = 0x7E;

// The service names a mode by the word on its button, as the window shows it.
const char* ModeName(LanguageMode mode, TextUse use) {
  if (use == TextUse::Service) {
    return mode == LanguageMode::English ? kEnglishModeWord : kChineseModeWord;
  }
  return mode == LanguageMode::English ? "English" : "Chinese";
}

// A caption of the window without the blanks it was laid out with.
std::string Caption(std::string_view caption) {
  return std::string(caption.substr(0, caption.find_last_not_of(' ') + 1));
}

const char* OptionOf(LanguageMode mode) {
  return mode == LanguageMode::English ? "--mode en" : "--mode cn";
}

// What English mode draws for the low 8 bits of a code: an ASCII character
// or a pictogram.
std::string DrawnAs(const std::u16string& drawn) {
  std::string text;
  for (char16_t unit : drawn) {
    if (!text.empty()) text += " and ";
    if (unit >= kFirstPrintable && unit <= kLastPrintable) {
      text += '"';
      text += static_cast<char>(unit);
      text += '"';
    } else {
      text += "the pictogram of code " + std::to_string(unit);
    }
  }
  return text;
}

std::string Place(const NotedRow& row, int position, TextUse use) {
  std::string place = row.name.empty() ? "" : row.name + ", ";
  place += "character " + std::to_string(position);
  const bool typed = use == TextUse::New || use == TextUse::Render;
  return place + (typed ? " as typed" : "");
}

// What would help with a character the mode does not draw as itself.
std::string Remedy(const CharacterFinding& finding, LanguageMode mode, const NotedRow& row,
                   TextUse use) {
  if (use == TextUse::File) return "";
  if (use == TextUse::Service) {
    if (!finding.otherModeShowsIt) return "";
    return std::string("; ") + ModeName(OtherMode(mode), use) + " mode draws it";
  }
  if (finding.otherModeShowsIt) return std::string("; ") + OptionOf(OtherMode(mode)) + " draws it";
  const std::string option = use == TextUse::New ? "--font-text " + std::to_string(row.row)
                                                 : "rotalux-cli new --font-text ROW";
  return "; " + option + "=TEXT sets it in an installed font";
}

std::string ShownText(const CharacterFinding& finding, LanguageMode mode, TextUse use) {
  const std::string character = ShownCharacter(finding.character);
  const std::string modeName = ModeName(mode, use);
  switch (finding.shown) {
    case CharacterShown::AsAnother:
      return character + " is drawn as " + DrawnAs(finding.drawnAs) + " in " + modeName +
             " mode, from the low 8 bits of its code";
    case CharacterShown::AsPictogram:
      return character + " is drawn as the pictogram of its code on " + modeName +
             " mode's symbol keyboard";
    case CharacterShown::Blank:
      return character + " is drawn blank in " + modeName +
             " mode, which has glyphs for GB2312 only";
    case CharacterShown::NotAccepted:
      // After the window's message, which says what the refusal is.
      if (use == TextUse::Service) {
        return character + " is not a character of " + modeName + " mode";
      }
      return character + " is not a character of " + modeName + " mode, which draws " +
             (mode == LanguageMode::English ? "a blank column" : "nothing") + " for it";
    case CharacterShown::AsItself:
      break;
  }
  return character + " is drawn as itself";
}

// What a message file makes of a character that its code page lacks.
std::string OutsideFileText(const CharacterFinding& finding) {
  if (finding.shown == CharacterShown::AsPictogram) {
    return "; code page 936, the code of .led files, lacks it: the row's image keeps the "
           "pictogram, its text reads back with \"?\" in its place";
  }
  return "; nor can a .led file keep it, since code page 936 lacks it: it would read back as "
         "\"?\"";
}

std::string LengthText(const LengthFinding& tooLong, LanguageMode mode, const NotedRow& row,
                       TextUse use) {
  const std::string subject = row.name.empty() ? "the text" : row.name;
  if (mode == LanguageMode::English) {
    // The limit counts UTF-16 units, two for a character beyond U+FFFF.
    const std::string units = tooLong.length == tooLong.characters
                                  ? ""
                                  : " in " + std::to_string(tooLong.length) + " UTF-16 units";
    const std::string length =
        subject + " is " + std::to_string(tooLong.characters) + " characters long" + units;
    if (use != TextUse::Service) {
      return length + ", and an English row holds " + std::to_string(tooLong.limit);
    }
    // The window's hint is the limit's wording; it says characters where it
    // counts units.
    return length + (units.empty() ? "" : ", and the limit counts the units") + ": " +
           Caption(kEnglishLimitCaption);
  }
  const std::string columns = subject + " takes " + std::to_string(tooLong.length) + " columns";
  if (use != TextUse::Service) {
    return columns + ", and a Chinese row holds " + std::to_string(tooLong.limit) +
           " (13 a Chinese character or pictogram, 6 any other character)";
  }
  return columns + " of the " + std::to_string(tooLong.limit) +
         " a row has, 13 for a pictogram or a character above U+0100 and 6 for an ASCII "
         "character: " +
         Caption(kChineseLimitCaption);
}

std::string LengthConsequence(const LengthFinding& tooLong, TextUse use) {
  const std::string kept = "the first " + std::to_string(tooLong.keptCharacters) + " characters";
  switch (use) {
    case TextUse::New:
      return "; --truncate keeps " + kept;
    case TextUse::Render:
      return "; only " + kept + " are drawn";
    case TextUse::Service:
      return "";
    case TextUse::File:
      break;
  }
  return "; the window cuts it to " + kept + " at its next change";
}

}  // namespace

std::string ShownCharacter(char32_t character) {
  std::string utf8;
  AppendUtf8(character, utf8);
  char code[sizeof "U+10FFFF"];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
  // Appended: GCC 12 warns falsely of "\"" + string with optimisation.
  std::string shown(1, '"');
  shown += ShownPath(utf8);
  return shown += std::string("\" (") + code + ")";
}

std::vector<TextNote> RowTextNotes(const RowTextCheck& check, LanguageMode mode,
                                   const NotedRow& row, TextUse use) {
  std::vector<TextNote> notes;
  for (const CharacterFinding& finding : check.characters) {
    const bool savedWrongly = finding.outsideFile && use != TextUse::Render;
    // A character drawn as another that a file cannot keep either would be
    // neither in the text nor in the image as asked for.
    const bool refusal = finding.shown == CharacterShown::NotAccepted ||
                         (savedWrongly && finding.shown != CharacterShown::AsPictogram);
    std::string text = Place(row, finding.position, use) + ": " + ShownText(finding, mode, use);
    // The service refuses such a character with the window's message first.
    if (use == TextUse::Service && finding.shown == CharacterShown::NotAccepted) {
      text = std::string(kBadCharacterMessage) + " " + text;
    }
    // `new` and the service refuse a character the mode does not take,
    // whatever a file makes of it.
    if (savedWrongly && (use == TextUse::File || finding.shown != CharacterShown::NotAccepted)) {
      text += OutsideFileText(finding);
    }
    if (finding.shown != CharacterShown::AsPictogram) text += Remedy(finding, mode, row, use);
    if (finding.shown != CharacterShown::AsItself || savedWrongly) {
      notes.push_back({refusal, std::move(text)});
    }
  }
  if (check.tooLong) {
    notes.push_back({true, LengthText(*check.tooLong, mode, row, use) +
                               LengthConsequence(*check.tooLong, use)});
  }
  return notes;
}

std::string CutNote(const LengthFinding& tooLong, std::u16string_view text, const NotedRow& row) {
  const int first = tooLong.keptCharacters + 1;
  const std::string dropped =
      first == tooLong.characters
          ? "character " + std::to_string(first)
          : "characters " + std::to_string(first) + ".." + std::to_string(tooLong.characters);
  return row.name + " cut to its first " + std::to_string(tooLong.keptCharacters) +
         " characters: dropped \"" + ShownPath(Utf16ToUtf8(text.substr(tooLong.keptUnits))) +
         "\" (" + dropped + " as typed)";
}

std::vector<std::string> FileTextNotes(LanguageMode mode, const std::vector<std::u16string>& texts,
                                       const std::string& prefix) {
  std::vector<std::string> notes;
  for (std::size_t line = 0; line < texts.size(); ++line) {
    const NotedRow row{static_cast<int>(line) + 1, prefix + "row " + std::to_string(line + 1)};
    for (TextNote& note : RowTextNotes(CheckRowText(mode, texts[line]), mode, row, TextUse::File)) {
      notes.push_back(std::move(note.text));
    }
  }
  return notes;
}

}  // namespace rotalux
