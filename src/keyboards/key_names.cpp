#include "keyboards/key_names.h"

#include <array>
#include <span>

#include "keyboards/keyboard_keys.h"

namespace rotalux {

namespace {

struct SpokenName {
  const char* english;
  const char* chinese;

  const char* In(LanguageMode language) const {
    return language == LanguageMode::Chinese ? chinese : english;
  }
};

// By what the display font and the glyph tables draw on the codes 161..170.
constexpr std::array<SpokenName, 10> kEnglishPictograms{{
    {"heart", "心形"},
    {"star", "星星"},
    {"note", "音符"},
    {"two notes", "双音符"},
    {"smiling face", "笑脸"},
    {"little figure", "小人"},
    {"arrow right", "右箭头"},
    {"arrow left", "左箭头"},
    {"block", "方块"},
    {"three dots", "三个点"},
}};

// The same for the codes 176..189.
constexpr std::array<SpokenName, 14> kChinesePictograms{{
    {"heart", "心形"},
    {"outlined heart", "空心心形"},
    {"smiling face", "笑脸"},
    {"straight face", "无表情的脸"},
    {"sad face", "难过的脸"},
    {"star", "星星"},
    {"sun", "太阳"},
    {"two hearts", "两颗心"},
    {"crescent moon", "弯月"},
    {"tulip", "郁金香"},
    {"note", "音符"},
    {"umbrella", "雨伞"},
    {"house", "房子"},
    {"two notes", "双音符"},
}};

constexpr char kFirstMark = ' ';
constexpr SpokenName kCapital{"capital ", "大写 "};

// Printable ASCII from the space to '~', letters and digits left out.
constexpr std::array<SpokenName, 33> kMarks{{
    {"space", "空格"},
    {"exclamation mark", "感叹号"},
    {"quotation mark", "双引号"},
    {"number sign", "井号"},
    {"dollar sign", "美元符号"},
    {"percent sign", "百分号"},
    {"ampersand", "和号"},
    {"apostrophe", "单引号"},
    {"left parenthesis", "左圆括号"},
    {"right parenthesis", "右圆括号"},
    {"asterisk", "星号"},
    {"plus sign", "加号"},
    {"comma", "逗号"},
    {"hyphen", "连字符"},
    {"full stop", "句点"},
    {"slash", "斜杠"},
    {"colon", "冒号"},
    {"semicolon", "分号"},
    {"less-than sign", "小于号"},
    {"equals sign", "等号"},
    {"greater-than sign", "大于号"},
    {"question mark", "问号"},
    {"at sign", "at 符号"},
    {"left square bracket", "左方括号"},
    {"backslash", "反斜杠"},
    {"right square bracket", "右方括号"},
    {"circumflex", "脱字符"},
    {"underscore", "下划线"},
    {"grave accent", "重音符"},
    {"left brace", "左花括号"},
    {"vertical bar", "竖线"},
    {"right brace", "右花括号"},
    {"tilde", "波浪号"},
}};

const SpokenName& MarkName(char mark) {
  int index = mark - kFirstMark;
  if (mark > '9') index -= 10;
  if (mark > 'Z') index -= 26;
  if (mark > 'z') index -= 26;
  return kMarks[index];
}

std::string AsciiName(char character, LanguageMode language) {
  if (character >= '0' && character <= '9') return std::string(1, character);
  if (character >= 'A' && character <= 'Z')
    return kCapital.In(language) + std::string(1, character);
  if (character >= 'a' && character <= 'z') return std::string(1, character);
  return MarkName(character).In(language);
}

}  // namespace

std::string KeyName(LanguageMode keyboard, int key, LanguageMode language) {
  const std::span<const SpokenName> pictograms =
      keyboard == LanguageMode::Chinese ? std::span<const SpokenName>(kChinesePictograms)
                                        : std::span<const SpokenName>(kEnglishPictograms);
  if (key <= static_cast<int>(pictograms.size())) return pictograms[key - 1].In(language);
  return AsciiName(static_cast<char>(KeyCharacter(keyboard, key)), language);
}

}  // namespace rotalux
