#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asio_node_watch.h"
#include "daemon_options.h"
#include "fleet_listeners.h"
#include "http_server/http_server.h"
#include "render_worker.h"
#include "service/api/router.h"
#include "service/auth/token_store.h"
#include "service/events/event_hub.h"
#include "service/fans/fleet.h"
#include "service/fans/routes/fleet_events.h"
#include "service/gate/request_gate.h"
#include "service/page/page_files.h"
#include "service/store/table_store.h"
#include "service_fans.h"
#include "transfer/session/usb_timer.h"

namespace rotalux::daemon {

// The service on its one io_context: the server with the gate and the router
// behind it as its handler, the fleet on the fans, the stored tables and held records under
// the state folder, the renders on their worker, and the events' heartbeat.
// Each request, and what goes wrong while it runs, is written to stderr, one
// line each.
class DaemonService {
 public:
  // With the options' limits and proxies; the endpoints speak TLS with `tls`
  // when it is given; the web page's files answered when `page` is given
  // (they outlive the service).
  DaemonService(boost::asio::io_context& io, ServiceFans& fans, const std::string& stateDir,
                const DaemonOptions& options, std::shared_ptr<boost::asio::ssl::context> tls,
                const PageFiles* page);
  ~DaemonService();
  DaemonService(const DaemonService&) = delete;
  DaemonService& operator=(const DaemonService&) = delete;

  // Listens on every endpoint and only then starts the fans: an address that
  // cannot be had is named, with nothing started.
  std::optional<ListenFault> Start(const std::vector<boost::asio::ip::tcp::endpoint>& endpoints);
  std::vector<boost::asio::ip::tcp::endpoint> LocalEndpoints() const;
  // Closes the server, every stream with it, and ends the renders; the
  // downloads end Cancelled as the service goes.
  void Stop();

 private:
  void LogNotices();
  void AwaitHeartbeat();

  boost::asio::io_context& io_;
  ServiceFans& fans_;
  std::string stateDir_;
  SteadyClock clock_;
  TableStore store_;
  TokenStore tokens_;
  EventHub hub_;
  FleetEvents events_{hub_};
  std::optional<RecordingListener> recording_;
  std::optional<FleetListeners> listeners_;
  std::optional<AsioNodeWatch> watch_;
  std::optional<Fleet> fleet_;
  RenderWorker worker_;
  const PageFiles* page_;
  std::optional<Router> router_;
  GateSettings gateSettings_;
  std::optional<RequestGate> gate_;
  std::shared_ptr<boost::asio::ssl::context> tls_;
  HttpServer server_;
  boost::asio::steady_timer heartbeat_;
};

}  // namespace rotalux::daemon
