#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotalux {

// The text lines of a message file. After a byte-order mark of UTF-8 or
// UTF-16 (little- or big-endian) the text is in that encoding, otherwise in
// code page 936. Lines end at CR LF, a lone CR or a lone LF; a final line end
// makes no empty last line.
class FileLines {
 public:
  // Keeps a view of the bytes, which must outlive the lines.
  explicit FileLines(std::string_view bytes);

  int Count() const { return static_cast<int>(spans_.size()); }
  // The text began with a byte-order mark.
  bool HasByteOrderMark() const { return unicode_.has_value(); }
  // Line `index`, counted from 0; none when its bytes are not valid code page 936.
  std::optional<std::u16string> Line(int index) const;

  struct Span {
    std::size_t start;
    std::size_t size;
  };

 private:
  // Code page 936 lines are decoded one by one as they are asked for: CR and
  // LF never occur inside a two-byte code, so splitting the bytes first is safe.
  std::string_view gbk_;
  std::optional<std::u16string> unicode_;
  std::vector<Span> spans_;
};

}  // namespace rotalux
