// rotalux-cli send FILE.led [--timeout S] [--simulated-fan [FAULTS]]:
// downloads a message file to the fan with the window's own transfer, on the
// same precise 5 ms timer, and shows its progress on the terminal.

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

#include "arguments.h"
#include "commands.h"
#include "fake_fans/payload_digest.h"
#include "fake_fans/simulated_hid.h"
#include "fan/download_image.h"
#include "fan_fault_options.h"
#include "files/message_file_loader.h"
#include "platform/hidapi_backend.h"
#include "platform/qt_device_link.h"
#include "platform/udev_monitor.h"
#include "table/message_table.h"
#include "transfer/download_progress_text.h"
#include "transfer/fan_access_text.h"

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
  bool simulatedFan = false;
  FanFaults faults;
  bool faultsGiven = false;
};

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
  void DrawBar(const DownloadProgress& progress) {
    const int filled =
        progress.reportCount == 0 ? 0 : kBarWidth * progress.reportsWritten / progress.reportCount;
    // Trailing blanks wipe what a longer line left behind.
    std::fprintf(stderr, "\r[%s%s] %s    ", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '-').c_str(),
                 DownloadProgressText(progress).c_str());
  }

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

std::optional<SendOptions> ParseSendOptions(const Arguments& args, int& status) {
  SendOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string error;
    const FaultOption fault = TakeFanFaultOption(args, i, options.faults, error);
    if (fault == FaultOption::Bad) {
      status = UsageError("send: " + error);
      return std::nullopt;
    }
    if (fault == FaultOption::Taken) {
      options.faultsGiven = true;
    } else if (args[i] == "--simulated-fan") {
      options.simulatedFan = true;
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
  if (options.faultsGiven && !options.simulatedFan) {
    status = UsageError("send: a fan fault option needs --simulated-fan");
    return std::nullopt;
  }
  return options;
}

// The fans a download can go to: one simulated fan whose device changes come
// as queued events, or the real HID interfaces with udev's device changes.
class Fans {
 public:
  explicit Fans(const SendOptions& options) {
    if (options.simulatedFan) {
      FanBehaviour fan;
      fan.faults = options.faults;
      simulatedFan_ = simulated_.AddFan(fan);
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

  // What the simulated fan received: its report count, the time the
  // download took and the SHA-256 of the payload bytes.
  void PrintReceived(std::chrono::duration<double> elapsed) const {
    std::printf("reports: %zu\n", simulated_.ReceivedReports(simulatedFan_).size());
    std::printf("elapsed: %.3f s\n", elapsed.count());
    std::printf("sha256: %s\n", Sha256Hex(simulated_.ReceivedBytes(simulatedFan_)).c_str());
  }

 private:
  SimulatedHid simulated_;
  std::string simulatedFan_;
  std::optional<HidapiBackend> hidapi_;
  std::optional<UdevMonitor> udev_;
};

// Why the download cannot start: no fan, or a fan that cannot be opened.
std::optional<std::string> FanUnusable(DeviceLink& link) {
  if (!link.Link().Connected()) return NoFanText();
  if (!link.Link().WriteHandle()) {
    return FanUnopenedText(link.Link().DevicePath(), link.Link().OpenError());
  }
  return std::nullopt;
}

std::chrono::milliseconds AnswerLimit(double seconds) {
  return std::chrono::milliseconds(
      static_cast<std::int64_t>(std::ceil(std::min(seconds * 1000, kLongestTimeoutMs))));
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
  QEventLoop loop;
  TerminalUi ui(loop);
  Fans fans(*options);
  QtDeviceLink link(fans.Hid(), ui);
  link.StartUp(fans.Notifications());
  if (const std::optional<std::string> why = FanUnusable(link)) return Failure(*why);

  link.Transfer().SetAnswerLimit(AnswerLimit(options->timeoutSeconds));
  const std::chrono::duration<double> elapsed = Download(link, image, ui, loop);
  if (ui.failure) return Failure(*ui.failure);
  if (options->simulatedFan) {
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
