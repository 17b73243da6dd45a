// rotalux-cli send FILE.led [--fan NODE|PORT | --all] [--timeout S]
// [--simulated-fan [FAULTS]]...: downloads a message file to the first fan,
// to the fan named, or to every fan at once, with the window's own transfer
// on the same precise 5 ms timer, shows its progress on the terminal, and
// prints one result line for each fan in the same format.

#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "command_line/fan_fault_options.h"
#include "commands.h"
#include "fake_fans/payload_digest.h"
#include "fake_fans/simulated_hid.h"
#include "fan/download_image.h"
#include "files/message_file_loader.h"
#include "files/shown_path.h"
#include "platform/hidapi_backend.h"
#include "platform/qt_device_link.h"
#include "platform/udev_monitor.h"
#include "row_text_notes.h"
#include "table/message_table.h"
#include "transfer/fans/download_end_texts.h"
#include "transfer/fans/fan_access_text.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/session/download_progress_text.h"
#include "transfer/session/link_texts.h"

namespace rotalux::cli {

namespace {

constexpr double kDefaultTimeoutSeconds = std::chrono::duration<double>(kAnswerLimit).count();
// A report may take this long to be written before the write counts as
// failed, so a shorter limit would end downloads that are going well.
constexpr double kShortestTimeout = std::chrono::duration<double>(kWriteLimit).count();
// Longer limits than this (about 24 days) are as good as none.
constexpr double kLongestTimeoutMs = std::numeric_limits<std::int32_t>::max();
constexpr int kBarWidth = 40;

struct SendOptions {
  std::string file;
  double timeoutSeconds = kDefaultTimeoutSeconds;
  // The fan named by --fan, a node or a port path.
  std::optional<std::string> fan;
  bool allFans = false;
  // One entry for each --simulated-fan, with the faults given after it.
  std::vector<FanFaults> simulatedFans;
};

// The download's progress bar, drawn over itself on the terminal.
void DrawBar(const DownloadProgress& progress) {
  const int filled =
      progress.reportCount == 0 ? 0 : kBarWidth * progress.reportsWritten / progress.reportCount;
  // Trailing blanks wipe what a longer line left behind.
  std::fprintf(stderr, "\r[%s%s] %s    ", std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, '-').c_str(),
               DownloadProgressText(progress).c_str());
}

// Shows a download on the terminal: the bar of the slowest fan, and a line
// for each report some fan did not take.
class TerminalUi : public DeviceUi {
 public:
  TerminalUi() : drawsBar_(isatty(STDERR_FILENO)) {}

  void ShowUsbState(UsbState) override {}
  void ShowEnd(const std::vector<DownloadOutcome>&) override {}

  void ShowNotificationsFailed() override { ShowBox(kNotificationsFailedText, kFanBoxCaption); }
  void ShowWriteError(const WriteError& error) override {
    ShowBox(WriteErrorText(error), kWriteErrorCaption);
  }

  void ShowProgress(const DownloadProgress& progress) override {
    if (!drawsBar_) return;
    DrawBar(progress);
    barShown_ = true;
  }

  void EndBar() {
    if (std::exchange(barShown_, false)) std::fprintf(stderr, "\n");
  }

 private:
  void ShowBox(const std::string& text, const std::string& caption) {
    EndBar();
    std::fprintf(stderr, "rotalux-cli: %s (%s)\n", text.c_str(), caption.c_str());
  }

  const bool drawsBar_;
  bool barShown_ = false;
};

std::optional<SendOptions> ParseSendOptions(const Arguments& args, int& status) {
  SendOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    FanFaults faults;
    const FaultOption fault = TakeFanFaultOption(
        args, i, options.simulatedFans.empty() ? faults : options.simulatedFans.back(), error);
    if (fault == FaultOption::Bad) {
      status = UsageError("send: " + error);
      return std::nullopt;
    }
    if (fault == FaultOption::Taken) {
      if (options.simulatedFans.empty()) {
        status = UsageError("send: a fan fault option needs --simulated-fan before it");
        return std::nullopt;
      }
    } else if (args[i] == "--simulated-fan") {
      options.simulatedFans.emplace_back();
    } else if (args[i] == "--all") {
      options.allFans = true;
    } else if (args[i] == "--fan") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        status = UsageError("send: --fan needs a node or a port path");
        return std::nullopt;
      }
      options.fan = args[++i];
    } else if (args[i] == "--timeout") {
      const std::optional<double> seconds =
          i + 1 < args.size() ? ParseDecimal(args[++i]) : std::nullopt;
      if (!seconds || !(*seconds >= kShortestTimeout)) {
        status = UsageError("send: --timeout needs a number of seconds, 0.1 or more");
        return std::nullopt;
      }
      options.timeoutSeconds = *seconds;
    } else if (!haveFile) {
      options.file = args[i];
      haveFile = true;
    } else {
      status = UnexpectedArgument("send", args[i]);
      return std::nullopt;
    }
  }
  if (!haveFile) {
    status = UsageError("send: FILE.led is missing");
    return std::nullopt;
  }
  if (options.fan && options.allFans) {
    status = UsageError("send: --fan and --all exclude each other");
    return std::nullopt;
  }
  return options;
}

// The fans a download can go to: simulated fans whose device changes come as
// queued events, or the real HID interfaces with udev's device changes.
class Fans {
 public:
  explicit Fans(const SendOptions& options) {
    if (!options.simulatedFans.empty()) {
      for (const FanFaults& faults : options.simulatedFans) {
        FanBehaviour fan;
        fan.faults = faults;
        simulatedFans_.push_back(simulated_.AddFan(fan));
      }
      simulated_.SetPoster(
          [](std::function<void()> job) { QTimer::singleShot(0, std::move(job)); });
    } else {
      hidapi_ = std::make_unique<HidapiBackend>();
      udev_ = std::make_unique<UdevMonitor>();
    }
  }

  HidBackend& Hid() { return hidapi_ ? static_cast<HidBackend&>(*hidapi_) : simulated_; }
  DeviceNotifications& Notifications() {
    return udev_ ? static_cast<DeviceNotifications&>(*udev_) : simulated_;
  }

  bool Simulated() const { return !simulatedFans_.empty(); }

  // The SHA-256 of the payload bytes a simulated fan received.
  std::string ReceivedSha256(const std::string& path) const {
    return Sha256Hex(simulated_.ReceivedBytes(path));
  }

 private:
  SimulatedHid simulated_;
  std::vector<std::string> simulatedFans_;
  // On the heap: GCC 14 under ASan takes an optional's emplace for a use of
  // the value it replaces.
  std::unique_ptr<HidapiBackend> hidapi_;
  std::unique_ptr<UdevMonitor> udev_;
};

std::chrono::milliseconds AnswerLimit(double seconds) {
  return std::chrono::milliseconds(
      static_cast<std::int64_t>(std::ceil(std::min(seconds * 1000, kLongestTimeoutMs))));
}

// The fans that the download goes to among those connected now: every one
// with --all, the one --fan names, or else the first, as the window's link
// finds it; none when there are none, with `why` saying so.
std::optional<std::vector<FanEntry>> ChosenFans(const SendOptions& options, HidBackend& hid,
                                                std::string& why) {
  std::vector<FanEntry> fans = DiscoverFans(hid);
  if (fans.empty()) {
    why = NoFanText();
    return std::nullopt;
  }
  if (options.allFans) return fans;
  std::string present;
  for (const FanEntry& fan : fans) {
    if (IsSelected(options.fan.value_or(""), fan.path, fan.port)) return std::vector{fan};
    present += (present.empty() ? "" : ", ") + fan.Name();
  }
  why = "no fan at " + ShownPath(*options.fan) + "; the fans connected now: " + present;
  return std::nullopt;
}

// One fan's result: its name, how its download ended, its reports and time.
std::string OutcomeLine(const DownloadOutcome& outcome) {
  char figures[64];
  std::snprintf(figures, sizeof figures, " (reports: %d of %d, elapsed: %.3f s)",
                outcome.reportsSent, outcome.reportCount,
                std::chrono::duration<double>(outcome.elapsed).count());
  return ShownPath(outcome.fan) + ": " + OutcomeSentence(outcome) + figures;
}

// The download to each fan chosen at once, one result line per fan;
// succeeds only when every fan took the whole table.
int SendToFans(const SendOptions& options, Fans& fans, const DownloadImage& image) {
  std::string why;
  const std::optional<std::vector<FanEntry>> chosen = ChosenFans(options, fans.Hid(), why);
  if (!chosen) return Failure(why);

  QEventLoop loop;
  TerminalUi ui;
  SteadyClock clock;
  FanGroupDownload group(
      [&](DeviceUi& fanUi) { return std::make_unique<QtDeviceLink>(fans.Hid(), fanUi); }, clock,
      ui);
  group.onEnd = [&] { loop.quit(); };
  if (!fans.Notifications().Register([&](DeviceChange change) { group.OnDeviceChange(change); })) {
    std::fprintf(stderr,
                 "rotalux-cli: fans unplugged now go unnoticed until their time runs out\n");
  }
  group.Start(*chosen, image, AnswerLimit(options.timeoutSeconds));
  if (group.Running()) loop.exec();
  ui.EndBar();

  bool allTookIt = true;
  for (const DownloadOutcome& outcome : group.Outcomes()) {
    std::string line = OutcomeLine(outcome);
    if (fans.Simulated()) line += " sha256: " + fans.ReceivedSha256(outcome.node);
    std::printf("%s\n", line.c_str());
    allTookIt = allTookIt && outcome.result == DownloadResult::Done;
  }
  return allTookIt ? kExitOk : kExitFailure;
}

}  // namespace

int RunSend(const Arguments& args) {
  int status = kExitOk;
  const std::optional<SendOptions> options = ParseSendOptions(args, status);
  if (!options) return status;

  PlainMessageTable table;
  if (const std::optional<std::string> fault =
          LoadMessageFile(options->file, table, Audience::CommandLine)) {
    return Failure(*fault);
  }
  // The download carries the file's images, not its texts: what a text would
  // come to in the window is worth a warning, never a change.
  WarnOfFileTexts("send", table, options->file);
  const DownloadImage image = BuildDownloadImage(table);

  int argc = 1;
  char name[] = "rotalux-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  Fans fans(*options);
  return SendToFans(*options, fans, image);
}

}  // namespace rotalux::cli
