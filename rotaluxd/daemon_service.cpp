/*
 * Builds the service's parts and joins them on one io_context. The constructor makes what needs no
 * fans or open address; Start listens, then fills the optional members in order of need:
 * listeners, node watch, fleet, router, gate. A request goes from the server through the gate to
 * the router, while fleet news goes to the listeners, after which waiting notices are logged. Stop
 * closes the server, the heartbeat and the worker, and leaves the rest to the destructor.
 */
#include "daemon_service.h"

#include <boost/asio/post.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "files/atomic_file.h"
#include "service/api/render_routes.h"
#include "service/page/page_routes.h"
#include "service/routes/service_router.h"

namespace rotalux::daemon {
namespace {

// Where under the state folder the stored tables and the records of what
// each fan holds are kept.
constexpr char kTablesFolder[] = "tables";
constexpr char kHeldFolder[] = "held";

void LogLine(const std::string& line) {
  std::fprintf(stderr, "rotaluxd: %s\n", line.c_str());
}

// Pictures are larger than anything else a request brings.
std::optional<std::size_t> BodyLimitOf(const HttpRequest& head) {
  // Decided from the request's head alone. Only a POST to /api/v1/pictures gets the larger limit;
  // a target that cannot be split into parts gets none of its own.
  const std::optional<std::vector<std::string>> path = PathParts(head.target);
  const bool picture =
      head.method == "POST" && path && *path == std::vector<std::string>{"api", "v1", "pictures"};
  return picture ? std::optional<std::size_t>(kMostPictureBodyBytes) : std::nullopt;
}

HttpServerSettings ServerSettings(const DaemonOptions& options) {
  HttpServerSettings settings;
  settings.body_limit = BodyLimitOf;
  // A count not given leaves the server's own default in place.
  if (options.maxConnections) settings.max_connections = *options.maxConnections;
  if (options.maxConnectionsPerAddress) {
    settings.max_connections_per_address = *options.maxConnectionsPerAddress;
  }
  // Every client comes through the proxies.
  settings.exempt_from_per_address_limit = options.trustedProxies;
  settings.on_refused = [](const std::string& peer, int status) {
    LogLine(RequestLogLine({"-", "-", status, {}, {}, peer}));
  };
  return settings;
}

GateSettings GateSettingsOf(const DaemonOptions& options) {
  GateSettings settings;
  for (const auto& proxy : options.trustedProxies) {
    settings.trustedProxies.push_back(proxy.to_string());
  }
  settings.publicOrigin = options.publicUrl;
  return settings;
}

std::string Under(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

DaemonService::DaemonService(boost::asio::io_context& io, ServiceFans& fans,
                             const std::string& stateDir, const DaemonOptions& options,
                             std::shared_ptr<boost::asio::ssl::context> tls, const PageFiles* page)
    : io_(io),
      fans_(fans),
      stateDir_(stateDir),
      store_(Under(stateDir, kTablesFolder)),
      tokens_(stateDir),
      worker_(io),
      page_(page),
      gateSettings_(GateSettingsOf(options)),
      tls_(std::move(tls)),
      server_(
          io,
          // Requests are read only once the loop runs, after Start has made the gate.
          [this](HttpRequest request, Responder respond) {
            gate_->Handle(std::move(request), std::move(respond));
          },
          ServerSettings(options)),
      heartbeat_(io) {}

// Members go in reverse order of declaration, so the server goes before the gate, the gate before
// the router, and the fleet before the watch, listeners and hub it was joined to. Moving a member
// in the class can break this.
DaemonService::~DaemonService() = default;

std::optional<ListenFault> DaemonService::Start(
    const std::vector<boost::asio::ip::tcp::endpoint>& endpoints) {
  // First, as it is the one step that can fail; returning here leaves nothing to undo.
  if (std::optional<ListenFault> fault = server_.Listen(endpoints, tls_)) return fault;
  // What a kill mid-write left; the address held, no other service runs here.
  for (const char* folder : {kTablesFolder, kHeldFolder}) {
    for (const std::string& fault : RemoveLeftTemporaries(Under(stateDir_, folder))) {
      LogLine(fault);
    }
  }

  std::vector<FleetListener*> listeners{&events_};
  if (DownloadRecorder* recorder = fans_.Recorder()) {
    // Kept in a member, since the list holds only a pointer to it.
    listeners.push_back(&recording_.emplace(*recorder, LogLine));
  }
  // The callback uses fleet_, which is filled further down, so no news may be told before then.
  listeners_.emplace(std::move(listeners), [this] { LogNotices(); });
  if (!fans_.Simulated()) {
    // Also uses fleet_ before it is filled; the watch calls this from a handler on the loop, after
    // Start has returned.
    const auto written = [this](const std::string& node) { fleet_->OnNodeWritten(node); };
    watch_.emplace(io_, written, LogLine);
  }
  Fleet::NameOf nameOf;
  if (fans_.Simulated()) {
    nameOf = [this](const FanEntry& fan) { return fans_.NameOf(fan.path); };
  }
  fleet_.emplace(Fleet::Parts{
      .backend = fans_.Hid(),
      .notifications = fans_.Notifications(),
      .makeLink = fans_.Links(),
      .clock = clock_,
      .wallClock = [] { return std::chrono::system_clock::now(); },
      .post = [this](std::function<void()> job) { boost::asio::post(io_, std::move(job)); },
      .heldDir = Under(stateDir_, kHeldFolder),
      .listener = *listeners_,
      .nameOf = std::move(nameOf),
      .watch = watch_ ? &*watch_ : nullptr,
  });
  router_.emplace(ServiceRouter({store_, worker_.Runner(), *fleet_, hub_, tokens_,
                                 [] { return std::chrono::system_clock::now(); }}));
  if (page_) AddPageRoutes(*router_, *page_);
  gate_.emplace(RequestGate::Parts{
      .router = *router_,
      .check = [this](std::string_view token) { return tokens_.Check(token); },
      .clock = [] { return std::chrono::steady_clock::now(); },
      .log = [](const RequestRecord& record) { LogLine(RequestLogLine(record)); },
      .settings = gateSettings_,
      .notice = LogLine,
  });
  // Last, when everything its news can reach is in place.
  fleet_->Start();
  // Notices are otherwise logged only after news to the listeners; any that starting left without
  // such news would wait for the next.
  LogNotices();
  AwaitHeartbeat();
  return std::nullopt;
}

std::vector<boost::asio::ip::tcp::endpoint> DaemonService::LocalEndpoints() const {
  return server_.LocalEndpoints();
}

void DaemonService::Stop() {
  server_.Stop();
  // A wait still pending ends with an error, and its handler then does not arm another.
  heartbeat_.cancel();
  worker_.Stop();
}

void DaemonService::LogNotices() {
  for (const std::string& notice : fleet_->TakeNotices()) LogLine(notice);
}

void DaemonService::AwaitHeartbeat() {
  // Setting the expiry cancels a wait already pending, so a second call would not leave two
  // heartbeats running.
  heartbeat_.expires_after(kHeartbeatInterval);
  heartbeat_.async_wait([this](const boost::system::error_code& error) {
    if (error) return;
    hub_.Heartbeat();
    AwaitHeartbeat();
  });
}

}  // namespace rotalux::daemon
