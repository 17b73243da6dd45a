#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "service/fans/fleet_listener.h"
#include "service/fans/held_table.h"
#include "service/fans/node_watch.h"
#include "service/fans/table_to_send.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/hid_io/device_notifications.h"
#include "transfer/hid_io/hid_device.h"
#include "transfer/session/download_outcome.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

enum class FanState {
  Ready,
  Busy,        // a download of ours to it is running
  CannotOpen,  // this process may not open it: FanEntry::openError says why
};

// A fan as the service shows it.
struct FanView {
  std::string id;
  FanEntry entry;
  FanState state = FanState::Ready;
  Holding holding{};
};

// Why a send went nowhere: nothing was sent to any of its fans.
struct SendRefusal {
  enum class Kind {
    NoSuchFan,  // `fan` is not present; empty when no fan is present at all
    FanBusy,    // a download to `fan` is running
  };
  Kind kind;
  std::string fan;
};

// How the download to one fan of a send ended.
struct FanOutcome {
  std::string id;
  DownloadOutcome outcome;
};

// The fans present and what each holds: real fans by hot-plug, simulated
// ones likewise, each downloaded to by one download at a time. Runs on the
// service's one thread, as do the callbacks it is given and makes.
class Fleet {
 public:
  // The id the program gives a fan (a simulated fan's name), or none for the
  // id made from its port path.
  using NameOf = std::function<std::optional<std::string>(const FanEntry& fan)>;
  using WallClock = std::function<std::chrono::system_clock::time_point()>;
  // Runs a job on the service's thread after the current one.
  using Post = std::function<void(std::function<void()> job)>;
  using SendDone = std::function<void(std::vector<FanOutcome> outcomes)>;

  struct Parts {
    HidBackend& backend;
    DeviceNotifications& notifications;
    // Builds the link of each download, with a timer and a reader of its own.
    FanLinkFactory makeLink;
    const Clock& clock;
    WallClock wallClock;
    Post post;
    // Where each fan's record of what it holds is kept; made when missing.
    std::string heldDir;
    FleetListener& listener;
    NameOf nameOf = {};
    // Tells of other programs' writes to the real fans' nodes; none for
    // simulated fans, whose nodes are no files.
    NodeWatch* watch = nullptr;
  };

  explicit Fleet(Parts parts);
  ~Fleet();
  Fleet(const Fleet&) = delete;
  Fleet& operator=(const Fleet&) = delete;

  // Registers for hot-plug and finds the fans present now.
  void Start();

  // The fans present, in the order the system lists them.
  std::vector<FanView> Fans() const;
  std::optional<FanView> Fan(std::string_view id) const;

  // Sends `table` to the fans of `ids` (none: every fan present), one
  // download each; `done` is called once every one has ended, with an
  // outcome each in the order asked. Refused, and `done` never called, when
  // a fan is not present or busy.
  std::optional<SendRefusal> Send(const TableToSend& table,
                                  const std::optional<std::vector<std::string>>& ids,
                                  SendDone done);

  // The program's watch saw the node closed after another program wrote to it.
  void OnNodeWritten(const std::string& node);

  // What went wrong with the records of what fans hold, one line each, for
  // the program's log.
  std::vector<std::string> TakeNotices();

 private:
  class Download;
  struct Request;
  struct Present {
    std::string id;
    FanEntry entry;
  };

  void OnDeviceChange(DeviceChange change);
  void Discover();
  FanView View(const Present& fan) const;
  const Present* Find(std::string_view id) const;
  bool Busy(std::string_view id) const;
  void Load(const std::string& id);
  void Store(const std::string& id, Holding holding);
  // What the fan holds is no longer known: another program downloads to it.
  void MarkUnknown(const std::string& id);
  std::string RecordPath(const std::string& id) const;
  void Ended(Download& download, DownloadOutcome outcome);
  void Retire(const Download* download);
  void WatchIdle();
  void UnwatchAll();
  void Unwatch(const std::string& node);

  Parts parts_;
  std::vector<Present> fans_;
  std::map<std::string, Holding, std::less<>> holdings_;
  std::vector<std::unique_ptr<Download>> downloads_;
  std::set<std::string> watched_;
  std::vector<std::string> notices_;
  // Jobs posted by the fleet run only while it lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rotalux
