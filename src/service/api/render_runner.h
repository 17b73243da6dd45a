#pragma once

#include <functional>

#include "http/http_message.h"

namespace rotalux {

// Runs a render (a preview, a picture) that may take hundreds of
// milliseconds, and answers with what it made. The program runs `render` on a
// worker thread and calls `respond` back on the service's thread; tests run
// both at once. A render holds copies of what it needs and touches none of
// the service's state.
using RenderRunner = std::function<void(std::function<HttpResponse()> render, Responder respond)>;

}  // namespace rotalux
