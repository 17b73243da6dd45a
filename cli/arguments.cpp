/*
 * Maps the value of --mode to a LanguageMode by exact, case-sensitive match, and words the usage
 * error for a value matching neither name.
 */
#include "arguments.h"

#include "commands.h"
#include "files/shown_path.h"

namespace rotalux::cli {

std::optional<LanguageMode> ModeNamed(std::string_view name) {
  if (name == "en") return LanguageMode::English;
  if (name == "cn") return LanguageMode::Chinese;
  return std::nullopt;
}

int UnknownMode(const std::string& command, const std::string& name) {
  return UsageError(command + ": unknown mode '" + ShownPath(name) + "' (en or cn)");
}

}  // namespace rotalux::cli
