#include "fake_fans/uhid_fan.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>

namespace rotalux {

namespace {

constexpr char kUhidPath[] = "/dev/uhid";
constexpr char kDeviceName[] = "Rotalux virtual fan";
constexpr std::uint16_t kBusUsb = 3;

// Vendor-defined usage page; one 8-byte input and one 8-byte output report
// of whole bytes, without a report id.
constexpr std::uint8_t kReportDescriptor[] = {
    0x06, 0x00, 0xFF,  // Usage Page (vendor-defined 0xFF00)
    0x09, 0x01,        // Usage (1)
    0xA1, 0x01,        // Collection (application)
    0x15, 0x00,        //   Logical Minimum (0)
    0x26, 0xFF, 0x00,  //   Logical Maximum (255)
    0x75, 0x08,        //   Report Size (8 bits)
    0x95, 0x08,        //   Report Count (8)
    0x09, 0x01,        //   Usage (1)
    0x81, 0x02,        //   Input (data, variable, absolute)
    0x09, 0x02,        //   Usage (2)
    0x91, 0x02,        //   Output (data, variable, absolute)
    0xC0,              // End Collection
};

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

static_assert(sizeof(uhid_create2_req::phys) == kMostUhidTextBytes + 1);
static_assert(sizeof(uhid_create2_req::uniq) == kMostUhidTextBytes + 1);

// Into a zeroed field, which keeps its last byte for the NUL.
template <std::size_t N>
void CopyText(std::uint8_t (&field)[N], std::string_view text) {
  std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

uhid_event Event(std::uint32_t type) {
  uhid_event event;
  std::memset(&event, 0, sizeof event);
  event.type = type;
  return event;
}

}  // namespace

int UhidFan::OpenUhid() {
  return open(kUhidPath, O_RDWR | O_CLOEXEC);
}

UhidFan::UhidFan(int uhid, VirtualFan& fan, UhidIdentity identity)
    : uhid_(uhid),
      stop_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      fan_(fan),
      identity_(std::move(identity)) {
  if (stop_ < 0) {
    const int error = errno;
    close(uhid_);
    errno = error;
    Fail("eventfd");
  }
}

UhidFan::~UhidFan() {
  // Closing /dev/uhid destroys a device still there; unplugging first only
  // tells onPlug.
  if (pluggedIn_) {
    try {
      Unplug();
    } catch (const std::system_error&) {
    }
  }
  close(stop_);
  close(uhid_);
}

void UhidFan::Stop() {
  const std::uint64_t one = 1;
  // A full counter already stops Run; nothing else can go wrong here.
  [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
}

void UhidFan::Run() {
  if (!pluggedIn_ && !replugAt_) PlugIn();
  for (;;) {
    int timeout = -1;
    if (replugAt_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          *replugAt_ - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    pollfd fds[] = {{stop_, POLLIN, 0}, {uhid_, POLLIN, 0}};
    if (poll(fds, std::size(fds), timeout) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    if (fds[0].revents) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(stop_, &count, sizeof count);
      return;
    }
    if (fds[1].revents & (POLLERR | POLLHUP)) {
      errno = EPIPE;
      Fail(kUhidPath);
    }
    if (fds[1].revents & POLLIN) {
      uhid_event event;
      const ssize_t got = read(uhid_, &event, sizeof event);
      if (got < 0 && errno != EINTR && errno != EAGAIN) Fail(kUhidPath);
      if (got >= static_cast<ssize_t>(sizeof event.type)) Handle(event);
    }
    if (replugAt_ && std::chrono::steady_clock::now() >= *replugAt_) PlugIn();
  }
}

void UhidFan::PlugIn() {
  uhid_event event = Event(UHID_CREATE2);
  auto& create = event.u.create2;
  CopyText(create.name, kDeviceName);
  CopyText(create.phys, identity_.phys);
  CopyText(create.uniq, identity_.serial);
  create.rd_size = sizeof kReportDescriptor;
  create.bus = kBusUsb;
  create.vendor = kFanVendorId;
  create.product = kFanProductId;
  std::copy(std::begin(kReportDescriptor), std::end(kReportDescriptor), create.rd_data);
  Send(event);
  pluggedIn_ = true;
  replugAt_.reset();
  if (onPlug) onPlug(true);
}

void UhidFan::Unplug() {
  Send(Event(UHID_DESTROY));
  pluggedIn_ = false;
  if (onPlug) onPlug(false);
}

void UhidFan::Handle(const uhid_event& event) {
  switch (event.type) {
    case UHID_OUTPUT: {
      const auto& output = event.u.output;
      if (output.rtype != UHID_OUTPUT_REPORT) return;
      const std::optional<FanReply> reply = fan_.Receive(
          std::span(output.data, std::min<std::size_t>(output.size, sizeof output.data)));
      if (!reply) return;
      if (reply->answer) {
        // The fan numbers no reports, so its input report carries no id:
        // what the host reads as byte 1 is its first byte.
        uhid_event input = Event(UHID_INPUT2);
        input.u.input2.size = kPayloadBytes;
        std::copy(reply->answer->begin() + 1, reply->answer->end(), input.u.input2.data);
        Send(input);
      }
      if (reply->unplug) {
        Unplug();
        if (const auto after = fan_.Behaviour().replugAfter) {
          replugAt_ = std::chrono::steady_clock::now() + *after;
        }
      }
      return;
    }
    case UHID_GET_REPORT: {
      // The fan has no feature reports; a refusal spares the asker its wait.
      uhid_event reply = Event(UHID_GET_REPORT_REPLY);
      reply.u.get_report_reply.id = event.u.get_report.id;
      reply.u.get_report_reply.err = EIO;
      Send(reply);
      return;
    }
    case UHID_SET_REPORT: {
      uhid_event reply = Event(UHID_SET_REPORT_REPLY);
      reply.u.set_report_reply.id = event.u.set_report.id;
      reply.u.set_report_reply.err = EIO;
      Send(reply);
      return;
    }
    default:
      // UHID_START, UHID_STOP, UHID_OPEN and UHID_CLOSE need nothing.
      return;
  }
}

void UhidFan::Send(const uhid_event& event) {
  for (;;) {
    const ssize_t written = write(uhid_, &event, sizeof event);
    if (written == static_cast<ssize_t>(sizeof event)) return;
    if (written < 0 && errno == EINTR) continue;
    if (written >= 0) errno = EIO;
    Fail(kUhidPath);
  }
}

}  // namespace rotalux
