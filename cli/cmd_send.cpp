// rotalux-cli send FILE.led [--timeout S] [--simulated-fan]: downloads a
// message file to the fan with the window's own transfer, on the same
// precise 5 ms timer, and shows its progress on the terminal.

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "app/message_table.h"
#include "commands.h"
#include "device/device_link.h"
#include "device/download_image.h"
#include "device/download_progress_text.h"
#include "device/hidapi_backend.h"
#include "device/qt_usb_timer.h"
#include "device/simulated_hid.h"
#include "device/udev_monitor.h"
#include "files/message_file_loader.h"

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
    if (args[i] == "--simulated-fan") {
      options.simulatedFan = true;
    } else if (args[i] == "--timeout") {
      std::size_t used = 0;
      try {
        if (i + 1 == args.size()) throw std::invalid_argument("missing");
        options.timeoutSeconds = std::stod(args[++i], &used);
      } catch (const std::exception&) {
      }
      if (used == 0 || used != args[i].size() || !(options.timeoutSeconds >= kShortestTimeout)) {
        status = UsageError("send: --timeout needs a number of seconds, 0.1 or more");
        return std::nullopt;
      }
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
  return options;
}

QByteArray Sha256(const std::vector<std::uint8_t>& bytes) {
  return QCryptographicHash::hash(
             QByteArrayView(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
             QCryptographicHash::Sha256)
      .toHex();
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

  SimulatedHid simulated;
  std::optional<HidapiBackend> hidapi;
  std::optional<UdevMonitor> udev;
  std::string simulatedFan;
  if (options->simulatedFan) {
    simulatedFan = simulated.AddFan();
    simulated.SetPoster([](std::function<void()> job) { QTimer::singleShot(0, std::move(job)); });
  } else {
    hidapi.emplace();
    udev.emplace();
  }
  HidBackend& backend = options->simulatedFan ? static_cast<HidBackend&>(simulated) : *hidapi;
  DeviceNotifications& notifications =
      options->simulatedFan ? static_cast<DeviceNotifications&>(simulated) : *udev;

  TerminalUi ui(loop);
  SteadyClock clock;
  DeviceLink* running = nullptr;
  QtUsbTimer timer([&] { running->USBTimerTimer(); });
  DeviceLink link(backend, timer, clock, ui);
  running = &link;

  link.StartUp(notifications);
  if (!link.Link().Connected()) {
    return Failure("no fan connected (USB 0c45:7701); see \"The fan on Linux\" in README.md");
  }
  if (!link.Link().WriteHandle()) {
    return Failure("the fan at " + link.Link().DevicePath() +
                   " cannot be opened; see \"The fan on Linux\" in README.md");
  }

  link.Transfer().SetAnswerLimit(std::chrono::milliseconds(static_cast<std::int64_t>(
      std::ceil(std::min(options->timeoutSeconds * 1000, kLongestTimeoutMs)))));
  const auto start = std::chrono::steady_clock::now();
  ui.downloading = true;
  link.BtnSendClick(image);
  if (ui.downloading) loop.exec();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  link.Transfer().StopDownload();

  if (ui.failure) return Failure(*ui.failure);
  if (options->simulatedFan) {
    const std::vector<std::uint8_t> received = simulated.ReceivedBytes(simulatedFan);
    std::printf("reports: %zu\n", simulated.ReceivedReports(simulatedFan).size());
    std::printf("elapsed: %.3f s\n", elapsed.count());
    std::printf("sha256: %s\n", Sha256(received).constData());
  } else {
    std::printf("%s\n", kDownloadSucceededText);
  }
  return kExitOk;
}

}  // namespace rotalux::cli
