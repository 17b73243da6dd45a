// Writes the web page's symbol keys (web/js/keys.js): both keyboards as the
// window has them, each key's character and its screen reader names in
// English and Chinese.
//
//   rotalux-page-keys OUT.js     writes the module
//   rotalux-page-keys            writes it to stdout

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "files/utf8.h"
#include "keyboards/key_names.h"
#include "keyboards/keyboard_keys.h"

namespace {

using rotalux::LanguageMode;

// A JavaScript string literal; every unit outside printable ASCII as \uXXXX,
// so that the module reads the same whatever its reader's encoding.
std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  for (const char16_t unit : text) {
    if (unit == u'"' || unit == u'\\') {
      out += '\\';
      out += static_cast<char>(unit);
    } else if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      out += escaped;
    }
  }
  return out + "\"";
}

// The names as UTF-16 units, for Quoted; the names are valid UTF-8.
std::u16string Utf16(const std::string& text) {
  return rotalux::Utf8ToUtf16(text).value_or(u"");
}

void WriteKeyboard(std::ostream& out, const char* name, LanguageMode keyboard) {
  out << "  " << name << ": [\n";
  for (int key = 1; key <= rotalux::KeyCount(keyboard); ++key) {
    const char16_t character = rotalux::KeyCharacter(keyboard, key);
    out << "    { char: " << Quoted(std::u16string(1, character))
        << ", en: " << Quoted(Utf16(rotalux::KeyName(keyboard, key, LanguageMode::English)))
        << ", zh: " << Quoted(Utf16(rotalux::KeyName(keyboard, key, LanguageMode::Chinese)))
        << " },\n";
  }
  out << "  ],\n";
}

std::string Module() {
  std::ostringstream out;
  out << "// Made by tools/page_keys from the window's keyboards: do not edit.\n"
         "// Each mode's keys in the window's order (its pictograms, then printable\n"
         "// ASCII), each with its character and its names for a screen reader.\n"
         "export const KEYBOARDS = {\n";
  WriteKeyboard(out, "en", LanguageMode::English);
  WriteKeyboard(out, "cn", LanguageMode::Chinese);
  out << "};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: rotalux-page-keys [OUT.js]\n";
    return 2;
  }
  const std::string module = Module();
  if (argc == 1) {
    std::cout << module;
    return 0;
  }
  std::ofstream file(argv[1], std::ios::binary);
  file << module;
  file.close();
  if (!file) {
    std::cerr << "rotalux-page-keys: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
