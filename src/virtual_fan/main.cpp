// rotalux-virtual-fan: a fan made of software that the kernel takes for the
// real one, through /dev/uhid. Rotalux and rotalux-cli find it, open it and
// download to it as to a fan on USB; on exit it prints what it received.

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "command_line/argument_list.h"
#include "command_line/exit_status.h"
#include "command_line/fan_fault_options.h"
#include "command_line/numbers.h"
#include "fake_fans/uhid_fan.h"
#include "fake_fans/virtual_fan.h"
#include "fan/payload_digest.h"
#include "files/shown_path.h"

namespace rotalux {
namespace {

constexpr char kName[] = "rotalux-virtual-fan";
// One day, 86,400,000 ms, which still fits an int.
constexpr int kMostMilliseconds = 24 * 60 * 60 * 1000;

// The fan that StopOnSignal stops. Run sets it while its device exists and clears it before the
// device goes.
UhidFan* runningFan = nullptr;

// The values after the text follow its placeholders in order: name, text limit, default path,
// fault options, then the name twice.
void PrintHelp() {
  std::printf(
      "Usage: %s [OPTIONS]\n"
      "Plugs a virtual LED fan (USB 0c45:7701) into this system through /dev/uhid; Rotalux\n"
      "and rotalux-cli find it and download to it as to a real fan. It answers every\n"
      "report as the fan does until it is stopped (Ctrl+C, SIGTERM, SIGHUP), then prints the\n"
      "number of reports it received and the SHA-256 of their payload bytes: after one\n"
      "whole download, what sha256sum prints for `rotalux-cli image FILE.led -o FILE.bin`.\n"
      "It needs /dev/uhid: root, or the uhid module loaded and access to /dev/uhid.\n"
      "\nOptions that say how the system sees the fan (TEXT is 1 to %zu bytes):\n"
      "  --phys TEXT        the physical path it is plugged in at (default %s)\n"
      "  --serial TEXT      the serial number it reports (default none)\n"
      "\nOptions to misbehave (reports are counted from 1):\n"
      "%s"
      "  --replug-after MS  plug the fan in again MS milliseconds after it was unplugged\n"
      "\n%s --help shows this, %s --version the version.\n"
      "\nExit status: 0 when stopped, 1 when /dev/uhid fails, 2 on bad arguments.\n",
      kName, kMostUhidTextBytes, kVirtualFanPhys, kFanFaultOptionsHelp, kName, kName);
}

// Returns the exit status, so that a caller can print the error and set its status in one
// statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s (see %s --help)\n", kName, message.c_str(), kName);
  return kExitUsage;
}

// What the arguments say: how the fan behaves and how the system sees it.
struct FanOptions {
  VirtualFanBehaviour behaviour;
  UhidIdentity identity;
};

// The text after the option at `i` when there is one that fits a text field
// of the fan's uhid device; `i` moves onto it.
std::optional<std::string> UhidTextOption(const Arguments& args, std::size_t& i) {
  if (i + 1 >= args.size()) return std::nullopt;
  // The index moves before the text is checked, so after a text that is empty or too long it
  // already stands on that text. The limit counts bytes, not characters.
  const std::string& text = args[++i];
  if (text.empty() || text.size() > kMostUhidTextBytes) return std::nullopt;
  return text;
}

// The field of `identity` that `option` sets; none for another option.
std::string* IdentityField(const std::string& option, UhidIdentity& identity) {
  // The pointer leads into the caller's `identity` and is good only as long as that object lives.
  if (option == "--phys") return &identity.phys;
  if (option == "--serial") return &identity.serial;
  return nullptr;
}

// Stops at the first bad argument: the error is printed, `status` gets the usage exit status and
// nothing is returned. On success `status` is left as it was.
std::optional<FanOptions> ParseOptions(const Arguments& args, int& status) {
  FanOptions options;
  VirtualFanBehaviour& behaviour = options.behaviour;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    // The fault options get the first look at each argument. `continue` moves the for loop on,
    // while `break` only leaves the switch, so that this program's own options are tried next.
    switch (TakeFanFaultOption(args, i, behaviour.faults, error)) {
      case FaultOption::Taken:
        continue;
      case FaultOption::Bad:
        status = UsageError(error);
        return std::nullopt;
      case FaultOption::NotOne:
        break;
    }
    if (args[i] == "--replug-after") {
      const std::optional<int> ms = NumberOption(args, i, 0, kMostMilliseconds);
      if (!ms) {
        status = UsageError("--replug-after needs a number of milliseconds");
        return std::nullopt;
      }
      behaviour.replugAfter = std::chrono::milliseconds(*ms);
    } else if (std::string* field = IdentityField(args[i], options.identity)) {
      // Taken before UhidTextOption moves `i`: after the call args[i] may be the text, and the
      // error has to name the option.
      const std::string& option = args[i];
      const std::optional<std::string> text = UhidTextOption(args, i);
      if (!text) {
        status = UsageError(option + " needs a text of 1 to " + std::to_string(kMostUhidTextBytes) +
                            " bytes");
        return std::nullopt;
      }
      *field = *text;
    } else {
      status = UsageError("unexpected argument '" + ShownPath(args[i]) + "'");
      return std::nullopt;
    }
  }
  // Checked after the loop, so the two options may come in either order.
  if (behaviour.replugAfter && !behaviour.faults.unplugAt) {
    status = UsageError("--replug-after needs --unplug-at");
    return std::nullopt;
  }
  return options;
}

// What to do when /dev/uhid cannot be opened.
std::string UhidHint(int error) {
  // Other errors get no hint; the system's own error text then stands alone.
  if (error == ENOENT || error == ENODEV) return " (load the uhid module: modprobe uhid)";
  if (error == EACCES || error == EPERM) {
    return " (run as root, or give your user read and write access to /dev/uhid)";
  }
  return "";
}

// Runs in signal context, so whatever Stop does has to be async-signal-safe.
void StopOnSignal(int) {
  if (runningFan) runningFan->Stop();
}

void HandleStopSignals() {
  // The zeroed flags leave SA_RESTART out, so a read that a signal interrupts comes back with
  // EINTR instead of being resumed by the kernel.
  struct sigaction action = {};
  action.sa_handler = StopOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void PrintReceived(const VirtualFan& fan) {
  std::printf("reports: %d\n", fan.ReportCount());
  std::printf("sha256: %s\n", Sha256Hex(fan.ReceivedBytes()).c_str());
  // Stdout into a pipe or file is fully buffered; the flush hands the two lines over now.
  std::fflush(stdout);
}

int Run(const FanOptions& options) {
  const int uhid = UhidFan::OpenUhid();
  if (uhid < 0) {
    // Saved at once, because the calls that build and print the message may change errno.
    const int error = errno;
    std::fprintf(stderr, "%s: cannot open /dev/uhid: %s%s\n", kName, std::strerror(error),
                 UhidHint(error).c_str());
    return kExitFailure;
  }
  // Declared outside the block below, since its counts are read after the device is gone.
  VirtualFan fan(options.behaviour);
  int status = kExitOk;
  {
    UhidFan device(uhid, fan, options.identity);
    device.onPlug = [](bool pluggedIn) {
      // Plug messages go to stderr, which keeps them out of the results on stdout.
      std::fprintf(stderr, "%s: %s\n", kName,
                   pluggedIn ? "plugged in as USB 0c45:7701" : "unplugged");
    };
    // Set before the handlers are installed, so the first signal they catch finds the device.
    runningFan = &device;
    HandleStopSignals();
    try {
      device.Run();
    } catch (const std::system_error& failure) {
      // A failure changes only the exit status; what the fan received until then is still printed.
      std::fprintf(stderr, "%s: %s\n", kName, failure.what());
      status = kExitFailure;
    }
    // Cleared while the device still exists: a signal during or after its destruction finds null,
    // not a dangling pointer.
    runningFan = nullptr;
  }
  PrintReceived(fan);
  return status;
}

}  // namespace
}  // namespace rotalux

int main(int argc, char** argv) {
  using namespace rotalux;
  const Arguments args(argv + 1, argv + argc);
  // Help and version are looked for in the first place only; further on they are parsed like other
  // arguments.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    PrintHelp();
    return kExitOk;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("%s %s\n", kName, ROTALUX_VERSION);
    return kExitOk;
  }
  // The starting value is never returned on failure: ParseOptions sets `status` on each path that
  // returns nothing.
  int status = kExitOk;
  const std::optional<FanOptions> options = ParseOptions(args, status);
  if (!options) return status;
  return Run(*options);
}
