/*
 * Registers a GET route for each page file and answers it from memory, with the body or a bare 304
 * depending on If-None-Match. The routes hold references into the PageFiles map, so its entries
 * must stay in place while the router is used.
 */
#include "service/page/page_routes.h"

#include <string>

#include "service/api/entity_tags.h"

namespace rotalux {

namespace {

HttpResponse Answer(const PageFile& file, const HttpRequest& request) {
  HttpResponse response;
  response.headers.emplace_back("ETag", file.tag);
  // Asked again each time, answered 304 while unchanged: an upgraded
  // service's page is seen at the next load.
  response.headers.emplace_back("Cache-Control", "no-cache");
  // The tag without its quotes, as IfNoneMatchHolds is given the bare digest.
  const std::string digest = file.tag.substr(1, file.tag.size() - 2);
  if (!IfNoneMatchHolds(request.Header("If-None-Match"), digest)) {
    // The ETag and Cache-Control set above go out with the 304 as well; type and body are left
    // out.
    response.status = 304;
    return response;
  }
  response.headers.emplace_back("Content-Type", file.type);
  response.body = file.body;
  return response;
}

}  // namespace

void AddPageRoutes(Router& router, const PageFiles& files) {
  const auto add = [&router](const std::string& path, const PageFile& file) {
    router.Add("GET", path,
               [&file](const HttpRequest& request, const PathParams&, Responder respond) {
                 respond(Answer(file, request));
               });
  };
  for (const auto& [path, file] : files.Files()) add(path, file);
  // The index gets a second route here: the loop has added it as "/index.html", and "/" is not a
  // key of the map.
  if (const PageFile* index = files.Find("/")) add("/", *index);
}

}  // namespace rotalux
