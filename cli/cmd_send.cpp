// rotalux-cli send FILE.led [--fan NODE|PORT | --all] [--timeout S]
// [--simulated-fan [FAULTS]]...: downloads a message file to the first fan,
// to the fan named, or to every fan at once, with the window's own transfer
// on the same precise 5 ms timer, and shows its progress on the terminal.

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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "fake_fans/payload_digest.h"
#include "fake_fans/simulated_hid.h"
#include "fan/download_image.h"
#include "fan_fault_options.h"
#include "files/message_file_loader.h"
#include "files/shown_path.h"
#include "platform/hidapi_backend.h"
#include "platform/qt_device_link.h"
#include "platform/udev_monitor.h"
#include "table/message_table.h"
#include "transfer/download_progress_text.h"
#include "transfer/fan_access_text.h"
#include "transfer/fan_discovery.h"
#include "transfer/fan_group_download.h"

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

  bool ToSeveralFans() const { return fan || allFans; }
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

// Shows the download on the terminal and ends the event loop when it is
// over, with the reason when it failed.
class TerminalUi : public DeviceUi {
 public:
  explicit TerminalUi(QEventLoop& loop) : loop_(loop), drawsBar_(isatty(STDERR_FILENO)) {}

  void ShowUsbStatus(const std::string&) override {}

  void ShowBox(const std::string& text, const std::string& caption) override {
    if (!downloading) {
      std::fprintf(stderr, "rotalux-cli: %s\n", text.c_str());
      return;
    }
    End("download failed: a report could not be written (" + caption + ": " + text + ")");
  }

  void ShowMessage(const std::string& text) override {
    End(text == kDownloadSucceededText ? std::nullopt : std::optional(text));
  }

  void ShowProgress(const DownloadProgress& progress) override {
    if (!downloading) return;
    if (drawsBar_) DrawBar(progress);
    if (progress.state == DownloadProgress::State::Stopped)
      End("download failed: the fan was unplugged");
  }

  bool downloading = false;
  std::optional<std::string> failure;

 private:
  void End(std::optional<std::string> why) {
    if (!downloading) return;
    downloading = false;
    failure = std::move(why);
    if (drawsBar_) std::fprintf(stderr, "\n");
    loop_.quit();
  }

  QEventLoop& loop_;
  const bool drawsBar_;
};

// Shows a download to several fans on the terminal: the bar of the slowest
// fan, and a line for each report some fan did not take.
class GroupTerminalUi : public DeviceUi {
 public:
  GroupTerminalUi() : drawsBar_(isatty(STDERR_FILENO)) {}

  void ShowUsbStatus(const std::string&) override {}
  void ShowMessage(const std::string&) override {}

  void ShowBox(const std::string& text, const std::string& caption) override {
    EndBar();
    std::fprintf(stderr, "rotalux-cli: %s (%s)\n", text.c_str(), caption.c_str());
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
      hidapi_.emplace();
      udev_.emplace();
    }
  }

  HidBackend& Hid() { return hidapi_ ? static_cast<HidBackend&>(*hidapi_) : simulated_; }
  DeviceNotifications& Notifications() {
    return udev_ ? static_cast<DeviceNotifications&>(*udev_) : simulated_;
  }

  bool Simulated() const { return !simulatedFans_.empty(); }

  // What the first simulated fan received: its report count, the time the
  // download took and the SHA-256 of the payload bytes.
  void PrintReceived(std::chrono::duration<double> elapsed) const {
    const std::string& fan = simulatedFans_.front();
    std::printf("reports: %zu\n", simulated_.ReceivedReports(fan).size());
    std::printf("elapsed: %.3f s\n", elapsed.count());
    std::printf("sha256: %s\n", Sha256Hex(simulated_.ReceivedBytes(fan)).c_str());
  }

  // The SHA-256 of the payload bytes a simulated fan received.
  std::string ReceivedSha256(const std::string& path) const {
    return Sha256Hex(simulated_.ReceivedBytes(path));
  }

 private:
  SimulatedHid simulated_;
  std::vector<std::string> simulatedFans_;
  std::optional<HidapiBackend> hidapi_;
  std::optional<UdevMonitor> udev_;
};

std::chrono::milliseconds AnswerLimit(double seconds) {
  return std::chrono::milliseconds(
      static_cast<std::int64_t>(std::ceil(std::min(seconds * 1000, kLongestTimeoutMs))));
}

// Why the download cannot start: no fan, or a fan that cannot be opened.
std::optional<std::string> FanUnusable(DeviceLink& link) {
  if (!link.Link().Connected()) return NoFanText();
  if (!link.Link().WriteHandle()) {
    return FanUnopenedLine(link.Link().DevicePath(), link.Link().OpenError());
  }
  return std::nullopt;
}

// The fans that --fan or --all names among those connected now; none when
// there are none, with `why` saying so.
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
    if (IsSelected(*options.fan, fan.path, fan.port)) return std::vector{fan};
    present += (present.empty() ? "" : ", ") + fan.Name();
  }
  why = "no fan at " + ShownPath(*options.fan) + "; the fans connected now: " + present;
  return std::nullopt;
}

// One fan's result: its name, how its download ended, its reports and time.
std::string OutcomeLine(const FanOutcome& outcome) {
  std::string how = outcome.state == FanOutcome::State::Succeeded ? kDownloadSucceededText
                    : outcome.failure.starts_with("USB download failed")
                        ? outcome.failure
                        : "USB download failed: " + outcome.failure;
  char figures[64];
  std::snprintf(figures, sizeof figures, " (reports: %d of %d, elapsed: %.3f s)",
                outcome.reportsWritten, outcome.reportCount,
                std::chrono::duration<double>(outcome.elapsed).count());
  return ShownPath(outcome.fan.Name()) + ": " + how + figures;
}

// --fan and --all: the download to each fan at once, one result line per
// fan; succeeds only when every fan took the whole table.
int SendToFans(const SendOptions& options, Fans& fans, const DownloadImage& image) {
  std::string why;
  const std::optional<std::vector<FanEntry>> chosen = ChosenFans(options, fans.Hid(), why);
  if (!chosen) return Failure(why);

  QEventLoop loop;
  GroupTerminalUi ui;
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
  for (const FanOutcome& outcome : group.Outcomes()) {
    std::string line = OutcomeLine(outcome);
    if (fans.Simulated()) line += " sha256: " + fans.ReceivedSha256(outcome.fan.path);
    std::printf("%s\n", line.c_str());
    allTookIt = allTookIt && outcome.state == FanOutcome::State::Succeeded;
  }
  return allTookIt ? kExitOk : kExitFailure;
}

// Runs the download until it has ended; returns how long it took.
std::chrono::duration<double> Download(QtDeviceLink& link, const DownloadImage& image,
                                       TerminalUi& ui, QEventLoop& loop) {
  const auto start = std::chrono::steady_clock::now();
  ui.downloading = true;
  link.StartDownload(image);
  if (ui.downloading) loop.exec();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  link.Transfer().StopDownload();
  return elapsed;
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
  const DownloadImage image = BuildDownloadImage(table);

  int argc = 1;
  char name[] = "rotalux-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  Fans fans(*options);
  if (options->ToSeveralFans()) return SendToFans(*options, fans, image);

  QEventLoop loop;
  TerminalUi ui(loop);
  QtDeviceLink link(fans.Hid(), ui);
  link.StartUp(fans.Notifications());
  if (const std::optional<std::string> why = FanUnusable(link)) return Failure(*why);

  link.Transfer().SetAnswerLimit(AnswerLimit(options->timeoutSeconds));
  const std::chrono::duration<double> elapsed = Download(link, image, ui, loop);
  if (ui.failure) return Failure(*ui.failure);
  if (fans.Simulated()) {
    fans.PrintReceived(elapsed);
  } else {
    // The reports sent and the time they took: one report per 5 ms tick at
    // best.
    std::printf("%s\n", kDownloadSucceededText);
    std::printf("reports: %d\n", ReportCount(image));
    std::printf("elapsed: %.3f s\n", elapsed.count());
  }
  return kExitOk;
}

}  // namespace rotalux::cli
