// Feeds arbitrary requests to the service's router, the table body among
// them: any method, target, headers and body. Any crash or sanitizer report,
// a request answered other than exactly once, or a status the API does not
// give stops the run with the input.

#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "fake_fans/simulated_hid.h"
#include "service/fans/routes/fleet_events.h"
#include "service/routes/service_router.h"

namespace {

// The input is split at NUL bytes: method, target, then header lines
// "name: value" up to an empty piece, then the body.
rotalux::HttpRequest RequestOf(std::string_view bytes) {
  rotalux::HttpRequest request;
  request.peer = "127.0.0.1";
  auto next = [&bytes]() {
    const std::size_t end = bytes.find('\0');
    const std::string_view piece = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    return std::string(piece);
  };
  request.method = next();
  request.target = next();
  for (std::string line = next(); !line.empty() && !bytes.empty(); line = next()) {
    const std::size_t colon = line.find(':');
    request.headers.emplace_back(line.substr(0, colon),
                                 colon == std::string::npos ? "" : line.substr(colon + 1));
  }
  request.body = std::string(bytes);
  return request;
}

}  // namespace

// The service with no fan present: a send is refused before any download
// would make a link.
struct Service {
  QTemporaryDir dir;
  rotalux::TableStore store{dir.filePath("tables").toStdString()};
  rotalux::TokenStore tokens{dir.path().toStdString()};
  rotalux::SimulatedHid hid;
  rotalux::SteadyClock clock;
  rotalux::EventHub hub;
  rotalux::FleetEvents events{hub};
  rotalux::Fleet fleet{{
      .backend = hid,
      .notifications = hid,
      .makeLink = [](rotalux::DeviceUi&) { return std::unique_ptr<rotalux::DeviceLink>(); },
      .clock = clock,
      .wallClock = [] { return std::chrono::system_clock::now(); },
      .post = [](std::function<void()> job) { job(); },
      .heldDir = dir.filePath("held").toStdString(),
      .listener = events,
  }};
  rotalux::Router router =
      rotalux::ServiceRouter({store,
                              [](std::function<rotalux::HttpResponse()> render,
                                 rotalux::Responder respond) { respond(render()); },
                              fleet, hub, tokens, [] { return std::chrono::system_clock::now(); }});

  Service() { fleet.Start(); }
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Service service;
  const rotalux::Router& router = service.router;
  static const std::set<int> statuses = {200, 201, 204, 400, 403, 404, 405, 406, 409,
                                         410, 412, 413, 415, 422, 500, 502, 507};
  int answers = 0;
  int status = 0;
  router.Handle(RequestOf(std::string_view(reinterpret_cast<const char*>(data), size)),
                [&](rotalux::HttpResponse response) {
                  ++answers;
                  status = response.status;
                });
  if (answers != 1 || !statuses.contains(status)) {
    std::fprintf(stderr, "broken promise: %d answers, status %d\n", answers, status);
    std::abort();
  }
  return 0;
}
