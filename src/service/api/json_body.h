#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <variant>

#include "http/http_message.h"
#include "service/api/problem.h"

namespace rotalux {

// 415 unless the request says its body is application/json; `what` names
// the body in the detail ("a send").
std::optional<Problem> NotJsonType(const HttpRequest& request, std::string_view what);

// A small JSON object in the body: its type said (415), at most `most`
// bytes (413), JSON (400), an object whose members are all of `members`
// (400 naming the one that is not).
std::variant<nlohmann::json, Problem> ReadJsonObject(
    const HttpRequest& request, std::string_view what, std::size_t most,
    std::initializer_list<std::string_view> members);

}  // namespace rotalux
