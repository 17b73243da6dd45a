/*
 * Draws download progress and error lines on stderr. The bar is redrawn in place without a
 * newline, so barShown_ records that its line is still open, and any message first closes it
 * through EndBar.
 */
#include "terminal_progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "transfer/session/download_progress_text.h"
#include "transfer/session/download_texts.h"

namespace rotalux::cli {

namespace {

constexpr int kBarWidth = 40;

void DrawBar(const DownloadProgress& progress) {
  // Integer division rounds down: 3 of 8 reports fill 40 * 3 / 8 = 15 cells, and the last cell
  // fills only with the last report. A count of zero would divide by zero.
  const int filled =
      progress.reportCount == 0 ? 0 : kBarWidth * progress.reportsWritten / progress.reportCount;
  // Trailing blanks wipe what a longer line left behind.
  std::fprintf(stderr, "\r[%s%s] %s    ", std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, '-').c_str(),
               DownloadProgressText(progress).c_str());
}

}  // namespace

TerminalUi::TerminalUi() : drawsBar_(isatty(STDERR_FILENO)) {}

void TerminalUi::ShowNotificationsFailed() {
  ShowBox(kNotificationsFailedText, kFanBoxCaption);
}

void TerminalUi::ShowWriteError(const WriteError& error) {
  ShowBox(WriteErrorText(error), kWriteErrorCaption);
}

void TerminalUi::ShowProgress(const DownloadProgress& progress) {
  if (!drawsBar_) return;
  DrawBar(progress);
  barShown_ = true;
}

void TerminalUi::EndBar() {
  // Clears the flag as it tests it, so repeated calls print a single newline.
  if (std::exchange(barShown_, false)) std::fprintf(stderr, "\n");
}

void TerminalUi::ShowBox(const std::string& text, const std::string& caption) {
  EndBar();
  std::fprintf(stderr, "rotalux-cli: %s (%s)\n", text.c_str(), caption.c_str());
}

}  // namespace rotalux::cli
