/*
 * Turns the bytes of a file into lines in one of two ways, chosen by the byte-order mark. Marked
 * text is decoded whole into unicode_ and then split; unmarked bytes are split first and decoded
 * when Line is called. Spans therefore count UTF-16 units in the first case and bytes in the
 * second, and fit only the buffer they were cut from.
 */
#include "files/file_lines.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include "render/gbk.h"

namespace rotalux {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char16_t kReplacement = u'\uFFFD';

std::u16string DecodeUtf8(std::string_view bytes) {
  // A second mark after the one skipped is a character of the text.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return text.toStdU16String();
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The unsigned casts above keep a byte from 0x80 up from turning negative and spoiling the
    // other half. Little-endian 2D 4E gives 0x4E2D.
    text += static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  if (bytes.size() % 2 != 0) text += kReplacement;
  return text;
}

std::optional<std::u16string> DecodeMarkedText(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return DecodeUtf8(bytes.substr(kUtf8Mark.size()));
  if (bytes.starts_with(kUtf16LeMark)) return DecodeUtf16(bytes.substr(kUtf16LeMark.size()), false);
  if (bytes.starts_with(kUtf16BeMark)) return DecodeUtf16(bytes.substr(kUtf16BeMark.size()), true);
  return std::nullopt;
}

template <typename Char>
std::vector<FileLines::Span> SplitLines(std::basic_string_view<Char> text) {
  std::vector<FileLines::Span> spans;
  std::size_t start = 0;
  // The text a CR LF LF b gives the spans {0,1}, {3,0} and {4,1}: the CR takes its LF along, and
  // the second LF ends an empty line.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    spans.push_back({start, i - start});
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) spans.push_back({start, text.size() - start});
  return spans;
}

}  // namespace

// A mark with nothing after it gives an empty but present unicode_, so Count() is 0 while
// HasByteOrderMark() is true.
FileLines::FileLines(std::string_view bytes) : unicode_(DecodeMarkedText(bytes)) {
  if (unicode_) {
    spans_ = SplitLines(std::u16string_view(*unicode_));
  } else {
    gbk_ = bytes;
    spans_ = SplitLines(gbk_);
  }
}

// `index` is not checked and must lie in 0..Count() - 1.
std::optional<std::u16string> FileLines::Line(int index) const {
  const Span& span = spans_[index];
  if (unicode_) return unicode_->substr(span.start, span.size);
  return DecodeGbk(gbk_.substr(span.start, span.size));
}

}  // namespace rotalux
