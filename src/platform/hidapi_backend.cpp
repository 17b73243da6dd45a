#include "platform/hidapi_backend.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/hidraw_scan.h"

namespace rotalux {

namespace {

// hidapi cannot wake a read from another thread, so a read waits in short
// slices and looks for a cancel between them.
constexpr auto kReadSlice = std::chrono::milliseconds(10);

// hidraw leaves the report id 0 out of the input reports of a device
// without numbered reports; put it back so that byte 1 is the first payload
// byte on every system.
Report WithReportId(const std::array<unsigned char, kReportLength>& data, int length) {
  Report report{};
  if (length >= kReportLength) {
    std::copy(data.begin(), data.end(), report.begin());
  } else {
    std::copy_n(data.begin(), length, report.begin() + 1);
  }
  return report;
}

// hidraw writes block until the device takes the report and cannot be
// cancelled; the gate keeps a write that outlived its limit from being
// overtaken. A write holds its handle, and so the device, open until it
// returns.
class HidapiHandle : public HidHandle, public std::enable_shared_from_this<HidapiHandle> {
 public:
  HidapiHandle(hid_device* device, std::shared_ptr<WriteGate> gate)
      : device_(device), gate_(std::move(gate)) {}
  ~HidapiHandle() override { hid_close(device_); }

  WriteOutcome Write(const Report& report, std::chrono::milliseconds limit) override {
    return gate_->Write(
        [self = shared_from_this(), report] {
          const int written = hid_write(self->device_, report.data(), report.size());
          return written == static_cast<int>(report.size()) ? WriteOutcome::Written
                                                            : WriteOutcome::FailedAtOnce;
        },
        limit);
  }

  ReadOutcome Read(Report& report, std::chrono::milliseconds limit) override {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // Once cancelled, only a report that is already there is taken.
      const auto slice =
          cancelRequested_.load() ? std::chrono::milliseconds(0) : std::clamp(left, {}, kReadSlice);
      std::array<unsigned char, kReportLength> data{};
      const int got = hid_read_timeout(device_, data.data(), data.size(), slice.count());
      if (got < 0) {
        gone_.store(true);
        return ReadOutcome::Failed;
      }
      if (got > 0) {
        report = WithReportId(data, got);
        return ReadOutcome::Received;
      }
      if (cancelRequested_.exchange(false)) return ReadOutcome::Cancelled;
      if (left <= slice) return ReadOutcome::TimedOut;
    }
  }

  void Cancel() override { cancelRequested_.store(true); }
  bool Gone() const override { return gone_.load(); }

 private:
  hid_device* device_;
  std::shared_ptr<WriteGate> gate_;
  std::atomic<bool> cancelRequested_ = false;
  // hidraw fails a read only once the device has gone.
  std::atomic<bool> gone_ = false;
};

// The flock lives on the node's open file description; closing it lets the
// fan go, also when the program ends without a word.
class NodeLock : public FanLock {
 public:
  explicit NodeLock(int node) : node_(node) {}
  ~NodeLock() override { close(node_); }
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

 private:
  int node_;
};

}  // namespace

HidapiBackend::HidapiBackend() : gate_(std::make_shared<WriteGate>()) {
  hid_init();
}

HidapiBackend::~HidapiBackend() {
  hid_exit();
}

// Not hid_enumerate: discovery runs before every report and must fit well
// within a 5 ms tick (see ScanHidraw). hid_open_path takes the node it names.
std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
  return ScanHidraw();
}

std::shared_ptr<HidHandle> HidapiBackend::Open(const std::string& path) {
  // hid_open_path does not say why it failed; trying the node first leaves
  // the reason (no rights, most often) in errno.
  if (const int error = Probe(path)) {
    errno = error;
    return nullptr;
  }
  hid_device* device = hid_open_path(path.c_str());
  if (!device) return nullptr;
  return std::make_shared<HidapiHandle>(device, gate_);
}

int HidapiBackend::Probe(const std::string& path) {
  const int node = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (node < 0) return errno;
  close(node);
  return 0;
}

FanLockAttempt HidapiBackend::TryLock(const std::string& path) {
  // Read-only and non-blocking: the lock needs no more, and this descriptor
  // never reads or writes a report.
  const int node = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (node < 0) return {nullptr, errno};
  if (flock(node, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(node);
    return {nullptr, error};
  }
  return {std::make_unique<NodeLock>(node)};
}

}  // namespace rotalux
