#pragma once

#include "http/http_message.h"

namespace rotalux {

// What every answer tells a browser: the page runs only its own files
// (pictures it fetched through blob: URLs), in no other site's frame; no
// answer is read as another type than it says; no address leaves in a
// Referer.
inline constexpr char kContentSecurityPolicy[] =
    "default-src 'self'; img-src 'self' blob:; frame-ancestors 'none'";

void AddBrowserHeaders(HttpResponse& response);

}  // namespace rotalux
