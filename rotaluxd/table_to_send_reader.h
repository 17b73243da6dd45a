#pragma once

#include <variant>

#include "http/http_message.h"
#include "service/api/problem.h"
#include "service/fans/table_to_send.h"

namespace rotalux::daemon {

// The table a request brings for fans, read as every route reads a table
// (JSON or a .led file), with its download image and digest; or the
// problem with it.
std::variant<TableToSend, Problem> ReadTableToSend(const HttpRequest& request);

}  // namespace rotalux::daemon
