#include "render/gbk.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace rotalux {

namespace {

constexpr char kGbkName[] = "CP936";
constexpr char kUtf16Name[] = "UTF-16LE";
constexpr char kUnrepresentable = '?';

// One conversion direction. iconv descriptors keep state between calls, so
// each thread has its own pair.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == kNoHandle)
      throw std::runtime_error("iconv cannot convert to " + std::string(to));
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts from the start of `in`, appending to `out`, until the input
  // ends or reaches a sequence that is invalid, incomplete or missing in the
  // target; returns the number of input bytes converted.
  std::size_t ConvertPrefix(std::string_view in, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::array<char, 256> buffer;
    while (inLeft > 0) {
      char* outPtr = buffer.data();
      std::size_t outLeft = buffer.size();
      const std::size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer.data(), buffer.size() - outLeft);
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - inLeft;
  }

 private:
  static inline const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

Converter& ToGbk() {
  thread_local Converter converter(kGbkName, kUtf16Name);
  return converter;
}

Converter& FromGbk() {
  thread_local Converter converter(kUtf16Name, kGbkName);
  return converter;
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

std::optional<GbkPair> GbkCode(char16_t unit) {
  const std::string bytes = EncodeGbk(std::u16string_view(&unit, 1));
  // "?" stands for a unit that GBK lacks as much as for a question mark.
  if (bytes.size() != 2) return std::nullopt;
  return GbkPair{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1])};
}

std::string EncodeGbk(std::u16string_view text) {
  const std::string in = Utf16LeBytes(text);
  std::string out;
  out.reserve(in.size());
  std::size_t pos = 0;
  while (true) {
    pos += ToGbk().ConvertPrefix(std::string_view(in).substr(pos), out);
    if (pos >= in.size()) break;
    // GBK has nothing beyond the first plane: a surrogate pair is one "?".
    const std::size_t unit = pos / 2;
    const bool pair =
        IsHighSurrogate(text[unit]) && unit + 1 < text.size() && IsLowSurrogate(text[unit + 1]);
    out += kUnrepresentable;
    pos += pair ? 4 : 2;
  }
  return out;
}

std::optional<std::u16string> DecodeGbk(std::string_view bytes) {
  std::string utf16;
  if (FromGbk().ConvertPrefix(bytes, utf16) != bytes.size()) return std::nullopt;
  std::u16string text(utf16.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(static_cast<std::uint8_t>(utf16[2 * i]) |
                                    static_cast<std::uint8_t>(utf16[2 * i + 1]) << 8);
  }
  return text;
}

}  // namespace rotalux
