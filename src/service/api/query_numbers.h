#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "service/api/problem.h"

namespace rotalux {

using QueryMap = std::map<std::string, std::string, std::less<>>;

// The parameter `name` as a whole number from `least` to `most`: none when
// it is not given, the problem (naming it and its range) when it is not such
// a number.
std::variant<std::optional<int>, Problem> NumberParameter(const QueryMap& query,
                                                          std::string_view name, int least,
                                                          int most);

// The problem of a parameter given a value it does not take.
Problem BadParameter(std::string_view name, std::string detail);

}  // namespace rotalux
