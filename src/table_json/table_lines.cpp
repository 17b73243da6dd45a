/*
 * Tells what a row's text becomes in a file and whether that text alone gives the row's image, by
 * running the GBK codec, the text check and the renderer.
 */
#include "table_json/table_lines.h"

#include <algorithm>

#include "render/gbk.h"
#include "render/line_renderer.h"
#include "render/row_text_check.h"
#include "table_json/row_text_notes.h"

namespace rotalux {

std::u16string FileKeptText(std::u16string_view text) {
  return DecodeGbk(EncodeGbk(text)).value_or(std::u16string(text));
}

bool TypedAsImage(LanguageMode mode, std::u16string_view text, const ColumnImage& image) {
  const std::vector<TextNote> notes =
      RowTextNotes(CheckRowText(mode, text), mode, NotedRow{1, RowName(0)}, TextUse::New);
  // A refused text counts as not typed even if it would draw the same image.
  if (std::ranges::any_of(notes, [](const TextNote& note) { return note.refusal; })) return false;
  ColumnImage drawn{};
  RenderLine(mode, std::u16string(text), drawn);
  return drawn == image;
}

std::uint16_t ModeLedBits(LanguageMode mode) {
  // With 7 LED rows this is (1 << 7) - 1 = 0x7F, bits 0 to 6.
  return static_cast<std::uint16_t>((1u << LedRows(mode)) - 1);
}

std::string RowName(int line) {
  return "row " + std::to_string(line + 1);
}

}  // namespace rotalux
