// rotalux-cli send FILE.led [--fan NODE|PORT | --all] [--timeout S]
// [--simulated-fan [FAULTS]]...: downloads a message file to the first fan,
// to the fan named, or to every fan at once, with the window's own transfer
// on the same precise 5 ms timer, shows its progress on the terminal, and
// prints one result line for each fan in the same format.

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands.h"
#include "fan/download_image.h"
#include "file_text_warnings.h"
#include "files/message_file_loader.h"
#include "platform/qt_device_link.h"
#include "send_fans.h"
#include "send_options.h"
#include "send_outcome_lines.h"
#include "table/message_table.h"
#include "terminal_progress.h"
#include "transfer/fans/fan_discovery.h"
#include "transfer/fans/fan_group_download.h"
#include "transfer/fans/fan_selector.h"

namespace rotalux::cli {

namespace {

// The download to each fan chosen at once, one result line per fan;
// succeeds only when every fan took the whole table.
int SendToFans(const SendOptions& options, SendFans& fans, const DownloadImage& image) {
  const std::variant<std::vector<FanEntry>, DownloadOutcome> chosen =
      ChooseFans(DiscoverFans(fans.Hid()), options.fan, options.allFans);
  if (const DownloadOutcome* noFan = std::get_if<DownloadOutcome>(&chosen)) {
    return Failure(NoFanLine(*noFan));
  }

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
  group.Start(std::get<std::vector<FanEntry>>(chosen), image, options.AnswerLimit());
  if (group.Running()) loop.exec();
  ui.EndBar();

  bool allTookIt = true;
  for (const DownloadOutcome& outcome : group.Outcomes()) {
    const std::optional<std::string> sha256 =
        fans.Simulated() ? std::optional(fans.ReceivedSha256(outcome.node)) : std::nullopt;
    std::printf("%s\n", OutcomeLine(outcome, sha256).c_str());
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
  SendFans fans(*options);
  return SendToFans(*options, fans, image);
}

}  // namespace rotalux::cli
