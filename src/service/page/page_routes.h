#pragma once

#include "service/api/router.h"
#include "service/page/page_files.h"

namespace rotalux {

// GET (and so HEAD) of every page file by its path, and "/" for index.html;
// each answered with its ETag, and 304 to a request that has it already.
// The files outlive the router.
void AddPageRoutes(Router& router, const PageFiles& files);

}  // namespace rotalux
