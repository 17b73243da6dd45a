#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "command_line/argument_list.h"

namespace rotalux {

// A whole decimal number within least..most; none for anything else.
std::optional<int> ParseNumber(std::string_view text, int least, int most);

// A decimal number with or without a fraction or exponent, as strtod reads
// it; none when anything is left over or it is out of range.
std::optional<double> ParseDecimal(const std::string& text);

// The number after the option at `i` when there is one within least..most;
// `i` moves onto it.
std::optional<int> NumberOption(const Arguments& args, std::size_t& i, int least, int most);

}  // namespace rotalux
