#pragma once

#include <cstddef>

#include "service/api/render_runner.h"
#include "service/api/router.h"

namespace rotalux {

// The picture route takes bodies up to this size; the others far less.
inline constexpr std::size_t kMostPictureBodyBytes = 16 * 1024 * 1024;

// POST /api/v1/preview: the PNG still of a table at a tick, or its cycles as
// a GIF, as `rotalux-cli preview` makes them. POST /api/v1/pictures: the 156
// columns of a picture line from a picture's bytes, as the editor imports it.
void AddRenderRoutes(Router& router, RenderRunner run);

}  // namespace rotalux
