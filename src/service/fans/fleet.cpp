/*
 * Keeps the list of fans in step with hot-plug, downloads tables to them and records what each is
 * known to hold. A device change leads to Discover, which rebuilds the list, tells the listener
 * what differs and loads records not yet read. Send makes one Download per fan, all sharing a
 * Request; each end passes through ShowEnd to Ended, which fills that fan's outcome and, after the
 * last, calls the sender back. A finished Download stays until a posted job retires it, and its
 * node is watched again only then.
 */
#include "service/fans/fleet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "service/fans/fan_id.h"
#include "utc_time/utc_time.h"

namespace rotalux {
namespace {

// A record holds a .led file, a few kilobytes; anything much larger is not one.
constexpr std::size_t kRecordLimit = 1024 * 1024;
constexpr const char* kRecordSuffix = ".held";

}  // namespace

// The fans of one send and their outcomes as they come.
struct Fleet::Request {
  std::vector<std::optional<FanOutcome>> outcomes;
  // Downloads not yet ended: a send to three fans counts 3, 2, 1, 0, and `done` is called at 0.
  std::size_t running = 0;
  SendDone done;
};

// The download to one fan: a group of one, so that each fan's progress and
// end are its own.
class Fleet::Download : public DeviceUi {
 public:
  Download(Fleet& fleet, std::shared_ptr<Request> request, std::size_t index, FanEntry fan,
           std::string id, const TableToSend& table)
      : fleet(fleet),
        request(std::move(request)),
        index(index),
        fan(std::move(fan)),
        id(std::move(id)),
        digest(table.digest),
        led(table.led),
        group(fleet.parts_.makeLink, fleet.parts_.clock, *this) {}

  void ShowUsbState(UsbState) override {}
  void ShowNotificationsFailed() override {}
  // The group's link shows its write errors; its end says what they came to.
  void ShowWriteError(const WriteError&) override {}

  void ShowProgress(const DownloadProgress& progress) override {
    const bool going = progress.state == DownloadProgress::State::Running ||
                       progress.state == DownloadProgress::State::Waiting;
    // Only a changed count is passed on: 0, 0, 1 reach the listener as 0 and 1, the first because
    // shownReports_ starts at -1.
    if (!going || progress.reportsWritten == shownReports_) return;
    shownReports_ = progress.reportsWritten;
    fleet.parts_.listener.Progress(id, progress.reportsWritten, progress.reportCount);
  }

  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override {
    // Set before Ended runs, so that the listener and the send's callback already find the fan no
    // longer busy.
    ended = true;
    fleet.Ended(*this, outcomes.front());
  }

  Fleet& fleet;
  std::shared_ptr<Request> request;
  std::size_t index;
  FanEntry fan;
  std::string id;
  std::string digest;
  std::string led;
  bool ended = false;
  // Declared after the fields above, so that it is built once they are set and destroyed before
  // them: it reports to this object, whose methods use them.
  FanGroupDownload group;

 private:
  int shownReports_ = -1;
};

Fleet::Fleet(Parts parts) : parts_(std::move(parts)) {
  std::error_code error;
  std::filesystem::create_directories(parts_.heldDir, error);
  if (error) notices_.push_back(parts_.heldDir + ": cannot be made: " + error.message());
}

Fleet::~Fleet() {
  *alive_ = false;
  downloads_.clear();
  UnwatchAll();
}

void Fleet::Start() {
  parts_.notifications.Register([this](DeviceChange change) { OnDeviceChange(change); });
  Discover();
}

std::vector<FanView> Fleet::Fans() const {
  std::vector<FanView> views;
  for (const Present& fan : fans_) views.push_back(View(fan));
  return views;
}

std::optional<FanView> Fleet::Fan(std::string_view id) const {
  const Present* fan = Find(id);
  if (!fan) return std::nullopt;
  return View(*fan);
}

std::optional<SendRefusal> Fleet::Send(const TableToSend& table,
                                       const std::optional<std::vector<std::string>>& ids,
                                       SendDone done) {
  std::vector<const Present*> chosen;
  if (!ids) {
    if (fans_.empty()) return SendRefusal{SendRefusal::Kind::NoSuchFan, ""};
    for (const Present& fan : fans_) chosen.push_back(&fan);
  } else {
    for (const std::string& id : *ids) {
      const Present* fan = Find(id);
      if (!fan) return SendRefusal{SendRefusal::Kind::NoSuchFan, id};
      // A fan named twice gets one download and one outcome, at its first place: ids a, b, a give
      // outcomes for a, then b.
      if (std::find(chosen.begin(), chosen.end(), fan) == chosen.end()) chosen.push_back(fan);
    }
  }
  for (const Present* fan : chosen) {
    if (Busy(fan->id)) return SendRefusal{SendRefusal::Kind::FanBusy, fan->id};
  }

  auto request = std::make_shared<Request>();
  request->outcomes.resize(chosen.size());
  request->running = chosen.size();
  request->done = std::move(done);
  // Every fan is busy before any download starts: one may end at once.
  std::vector<Download*> started;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    // OnNodeWritten does not ask who wrote: on a watched node, this download's own writing could
    // have the fan's holding marked unknown.
    Unwatch(chosen[i]->entry.path);
    started.push_back(downloads_
                          .emplace_back(std::make_unique<Download>(
                              *this, request, i, chosen[i]->entry, chosen[i]->id, table))
                          .get());
  }
  // A download that ends inside Start is still there for the rest of the loop, since Retire runs
  // only as a later job.
  for (Download* download : started) download->group.Start({download->fan}, table.image);
  return std::nullopt;
}

void Fleet::OnNodeWritten(const std::string& node) {
  const auto fan = std::find_if(fans_.begin(), fans_.end(),
                                [&](const Present& present) { return present.entry.path == node; });
  if (fan != fans_.end()) MarkUnknown(fan->id);
}

void Fleet::MarkUnknown(const std::string& id) {
  const Holding unknown{.unknown = true};
  // Further writes to a fan already unknown stop here, without rewriting its record or telling the
  // listener again.
  if (holdings_[id] == unknown) return;
  Store(id, unknown);
  parts_.listener.HoldingChanged(id, unknown);
}

std::vector<std::string> Fleet::TakeNotices() {
  return std::exchange(notices_, {});
}

void Fleet::OnDeviceChange(DeviceChange change) {
  Discover();
  for (const auto& download : downloads_) {
    // An end reported from inside this call only posts the removal, so it takes no element out of
    // downloads_ during the loop.
    if (!download->ended) download->group.OnDeviceChange(change);
  }
}

void Fleet::Discover() {
  // Discovery opens every fan to try it: none is watched meanwhile.
  UnwatchAll();
  std::vector<Present> found;
  for (FanEntry& entry : DiscoverFans(parts_.backend)) {
    const std::optional<std::string> name = parts_.nameOf ? parts_.nameOf(entry) : std::nullopt;
    std::string id = FanId(name ? *name : entry.Name());
    // Two fans whose names make one id: the later is not served.
    if (std::any_of(found.begin(), found.end(), [&](const Present& f) { return f.id == id; })) {
      continue;
    }
    found.push_back({std::move(id), std::move(entry)});
  }
  // The new list is in place before the listener hears of it, so a listener that asks for the fans
  // gets the present ones. With a, b before and b, c now, it hears a removed, then c added.
  const std::vector<Present> before = std::exchange(fans_, std::move(found));
  for (const Present& fan : before) {
    if (!Find(fan.id)) parts_.listener.FanRemoved(fan.id);
  }
  for (const Present& fan : fans_) {
    Load(fan.id);
    const bool known = std::any_of(before.begin(), before.end(),
                                   [&](const Present& old) { return old.id == fan.id; });
    if (!known) parts_.listener.FanAdded(View(fan));
  }
  WatchIdle();
}

FanView Fleet::View(const Present& fan) const {
  FanView view{fan.id, fan.entry};
  view.state = Busy(fan.id)        ? FanState::Busy
               : fan.entry.Ready() ? FanState::Ready
                                   : FanState::CannotOpen;
  if (const auto held = holdings_.find(fan.id); held != holdings_.end()) {
    view.holding = held->second;
  }
  return view;
}

// The pointer is into fans_ and holds only until Discover next replaces the list; null when no fan
// has the id.
const Fleet::Present* Fleet::Find(std::string_view id) const {
  const auto fan = std::find_if(fans_.begin(), fans_.end(),
                                [&](const Present& present) { return present.id == id; });
  return fan == fans_.end() ? nullptr : &*fan;
}

bool Fleet::Busy(std::string_view id) const {
  return std::any_of(downloads_.begin(), downloads_.end(),
                     [&](const auto& download) { return !download->ended && download->id == id; });
}

void Fleet::Load(const std::string& id) {
  // An id is loaded once. The entry made below keeps its default when the file is absent or bad,
  // so later discoveries neither read it again nor repeat the notice.
  if (holdings_.contains(id)) return;
  Holding& holding = holdings_[id];
  const std::string path = RecordPath(id);
  std::error_code error;
  // symlink_status does not follow links, so a dangling link goes on to the read instead of
  // passing for a missing record.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
  std::string fault;
  const std::optional<std::string> bytes = ReadRegularFile(path, kRecordLimit, fault);
  if (!bytes) {
    notices_.push_back(path + ": " + fault);
    return;
  }
  if (bytes->size() > kRecordLimit) {
    notices_.push_back(path + ": larger than a record of a fan's table");
    return;
  }
  std::variant<Holding, std::string> record = ReadHeldRecord(*bytes);
  if (auto* read = std::get_if<Holding>(&record)) {
    holding = std::move(*read);
  } else {
    notices_.push_back(path + ": " + std::get<std::string>(record));
  }
}

void Fleet::Store(const std::string& id, Holding holding) {
  // A failed write costs only the file: the holding in memory, which the views show, is still
  // replaced.
  if (const auto failure = WriteFileAtomically(RecordPath(id), HeldRecordBytes(holding))) {
    notices_.push_back(*failure);
  }
  holdings_[id] = std::move(holding);
}

// Ids from FanId hold only a-z, 0-9 and '-', so no separator gets into the file name: "1-1-2"
// gives "1-1-2.held" in heldDir.
std::string Fleet::RecordPath(const std::string& id) const {
  return (std::filesystem::path(parts_.heldDir) / (id + kRecordSuffix)).string();
}

void Fleet::Ended(Download& download, DownloadOutcome outcome) {
  parts_.listener.Ended(download.id, outcome, download.digest);
  // Only a table the fan took is recorded, and only then: a download that
  // fails or is killed midway leaves the record as it was.
  if (outcome.result == DownloadResult::Done) {
    Holding held{HeldTable{download.digest, Rfc3339Utc(parts_.wallClock()), download.led}};
    Store(download.id, held);
    parts_.listener.HoldingChanged(download.id, held);
  } else if (outcome.result == DownloadResult::InUse) {
    // Another program holds the fan for a download of its own.
    MarkUnknown(download.id);
  }
  Request& request = *download.request;
  // The index was fixed in Send, so outcomes stand in the order asked, whichever download ends
  // first.
  request.outcomes[download.index] = FanOutcome{download.id, std::move(outcome)};
  // The group is still in its own call: it goes once that has returned.
  parts_.post([this, alive = std::weak_ptr<bool>(alive_), gone = &download] {
    if (alive.lock()) Retire(gone);
  });
  if (--request.running > 0) return;
  std::vector<FanOutcome> outcomes;
  // With none running, each slot has been filled by its own download, so every optional here holds
  // a value.
  for (std::optional<FanOutcome>& outcome : request.outcomes) outcomes.push_back(*outcome);
  // Emptied as it is called, so the callback cannot run a second time.
  if (request.done) std::exchange(request.done, nullptr)(std::move(outcomes));
}

void Fleet::Retire(const Download* download) {
  std::erase_if(downloads_, [&](const auto& held) { return held.get() == download; });
  // Its link and handles are closed now: the fan's node is watched again.
  WatchIdle();
}

void Fleet::WatchIdle() {
  if (!parts_.watch) return;
  for (const Present& fan : fans_) {
    const std::string& node = fan.entry.path;
    // Ended downloads count as well: until Retire removes them, their handles may still be open on
    // the node.
    const bool open = std::any_of(downloads_.begin(), downloads_.end(),
                                  [&](const auto& download) { return download->fan.path == node; });
    // The insert succeeds only for a node not yet in watched_, so repeated calls do not watch one
    // twice.
    if (!open && watched_.insert(node).second) parts_.watch->Watch(node);
  }
}

void Fleet::UnwatchAll() {
  if (!parts_.watch) return;
  for (const std::string& node : watched_) parts_.watch->Unwatch(node);
  watched_.clear();
}

void Fleet::Unwatch(const std::string& node) {
  if (parts_.watch && watched_.erase(node) > 0) parts_.watch->Unwatch(node);
}

}  // namespace rotalux
