#pragma once

#include <string>
#include <vector>

namespace rotalux {

// .led files that the reader accepts but the program never writes, each with
// something a table document has to carry through: images that are not their
// texts, words lighting LEDs the mode lacks, images past the rows in use,
// texts too long or not of their mode, other codes, odd length fields.
struct OddLedFile {
  const char* name;
  std::string bytes;
};

namespace detail {

// One image line: `words` from column 0 on, the rest 0.
inline std::string ImageLine(const std::vector<unsigned>& words = {}) {
  std::string line;
  for (int c = 0; c < 156; ++c) {
    line += std::to_string(c < static_cast<int>(words.size()) ? words[c] : 0) + ",";
  }
  return line + "\r\n";
}

inline std::string Images(const std::vector<std::vector<unsigned>>& lines = {}) {
  std::string images;
  for (std::size_t line = 0; line < 8; ++line) {
    images += ImageLine(line < lines.size() ? lines[line] : std::vector<unsigned>{});
  }
  return images;
}

}  // namespace detail

inline std::vector<OddLedFile> OddLedFiles() {
  using detail::ImageLine;
  using detail::Images;
  return {
      {"text_with_a_painted_image", "Row:01Eng:1\r\n02HI120\r\n" + Images({{1, 2, 3, 127}})},
      {"words_beyond_english_leds", "Row:01Eng:1\r\n00000\r\n" + Images({{65535, 128, 4096}})},
      {"words_beyond_chinese_leds", "Row:01Eng:0\r\n00000\r\n" + Images({{4096, 65535}})},
      {"images_past_the_rows",
       "Row:02Eng:1\r\n01A000\r\n00512\r\n" + Images({{}, {}, {}, {7}, {}, {}, {65535}})},
      {"zero_rows_and_junk_images", "Row:00Eng:0\r\n" + Images({{9, 9, 9}})},
      {"eight_blank_rows",
       [] {
         std::string rows = "Row:08Eng:1\r\n";
         for (int row = 0; row < 8; ++row) rows += "00000\r\n";
         return rows + Images();
       }()},
      {"english_text_too_long",
       "Row:01Eng:1\r\n30ABCDEFGHIJKLMNOPQRSTUVWXYZ1234000\r\n" + Images({{1}})},
      {"english_text_not_of_its_mode",
       "Row:02Eng:1\r\n03a\x01"
       "b201\r\n02\xa8\xa6"
       "x000\r\n" +
           Images()},
      {"chinese_text_and_cut_length",
       "Row:01Eng:0\r\n02\xd6\xd0\xce\xc4"
       "341XYZ\r\n" +
           Images({{4095}})},
      {"utf8_text_outside_gbk",
       "\xef\xbb\xbfRow:01Eng:1\r\n02\xf0\x9f\x98\x80"
       "152\r\n" +
           Images({{3}})},
      {"line_feeds_only", "Row:01Eng:1\n03ABC000\n" +
                              [] {
                                std::string images = Images();
                                std::string lf;
                                for (char c : images) {
                                  if (c != '\r') lf += c;
                                }
                                return lf;
                              }()},
      {"text_of_a_tab_and_nul", std::string("Row:01Eng:1\r\n03\t\0Q000\r\n", 23) + Images()},
      {"longest_length_field", "Row:01Eng:0\r\n99" + std::string(99, 'W') + "000\r\n" + Images()},
  };
}

}  // namespace rotalux
