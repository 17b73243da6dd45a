#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "command_line/numbers.h"
#include "table/table_types.h"

namespace rotalux::cli {

// The mode named "en" or "cn".
std::optional<LanguageMode> ModeNamed(std::string_view name);

// UsageError for a --mode value that names no mode, shown on one line.
int UnknownMode(const std::string& command, const std::string& name);

}  // namespace rotalux::cli
