/*
 * Words the fan messages in the interface language. The Chinese texts are made here; English, and
 * results with no Chinese text, come from the transfer code.
 */
#include "app/fan_texts.h"

#include <algorithm>
#include <cstring>

#include "transfer/fans/download_end_texts.h"
#include "transfer/fans/fan_access_text.h"
#include "transfer/fans/fan_choice.h"

namespace rotalux {

namespace {

constexpr char kAllFansChinese[] = "所有风扇";
constexpr char kFanInUseChinese[] =
    "USB 下载失败：风扇正被另一个程序使用。请等它完成后再发送数据。";

std::string ChineseFanUnopenedText(const std::string& path, int error) {
  std::string text = "无法打开位于 " + path + " 的风扇：" + std::strerror(error);
  // Only a lack of rights is followed by the udev rule's commands, each on an indented line.
  if (!IsLackOfRights(error)) return text;
  text +=
      "\n在风扇的 udev 规则允许当前座位上的用户打开它之前，只有 root 能打开它。"
      "\n请安装并应用该规则：";
  for (const std::string& command : FanRuleCommands()) text += "\n  " + command;
  text += "\n通过 ssh 登录或没有座位时，请参阅 rotalux(1) 的 \"THE FAN\" 一节。";
  return text;
}

}  // namespace

std::vector<std::string> FanChoiceNames(std::vector<std::string> names, LanguageMode mode) {
  // Only entries equal to kAllFansChoice change. Order and count stay, so a position in the result
  // is the same position in the list passed in.
  if (mode == LanguageMode::Chinese)
    std::replace(names.begin(), names.end(), std::string(kAllFansChoice),
                 std::string(kAllFansChinese));
  return names;
}

std::string FanUnopenedTextIn(LanguageMode mode, const std::string& path, int error) {
  if (mode == LanguageMode::Chinese) return ChineseFanUnopenedText(path, error);
  return FanUnopenedText(path, error);
}

std::optional<std::string> EndMessageIn(LanguageMode mode,
                                        const std::vector<DownloadOutcome>& outcomes) {
  // The size is tested before outcomes[0] is read, so an empty list is fine. Two fans in use still
  // get EndMessage's text.
  if (mode == LanguageMode::Chinese && outcomes.size() == 1 &&
      outcomes[0].result == DownloadResult::InUse) {
    return kFanInUseChinese;
  }
  return EndMessage(outcomes);
}

}  // namespace rotalux
