#include "transfer/session/report_transfer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "fan/fan_answer.h"

namespace rotalux {

ReportTransfer::ReportTransfer(HidLink& link, UsbTimer& timer, const Clock& clock, DeviceUi& ui,
                               ReadThreadStarter startReader)
    : link_(link), USBTimer_(timer), clock_(clock), ui_(ui), startReader_(std::move(startReader)) {}

ReportTransfer::~ReportTransfer() {
  StopReadThread();
}

void ReportTransfer::StartDownload(DownloadImage image) {
  if (image.empty() || image.size() % kPayloadBytes != 0) {
    throw std::invalid_argument("a download image is a non-empty row of 8-byte payloads");
  }
  // A download still running ends here: its owner has started another.
  if (std::exchange(downloading_, false)) {
    fanLock_.reset();
    ui_.ShowEnd({Outcome(DownloadResult::Cancelled)});
  }
  SendPosition_ = 0;
  image_ = std::move(image);
  if (!link_.Connected()) return;
  StopReadThread();
  startedAt_ = clock_.Now();
  FanLockAttempt lock = link_.LockFan();
  if (lock.InUse()) {
    EndDownload(DownloadProgress::State::Failed, DownloadResult::InUse);
    return;
  }
  // A node that cannot even be opened for the lock cannot be opened for the
  // reports either: that download fails as it always has, without a lock.
  fanLock_ = std::move(lock.lock);
  // Answers left on the open read handle belong to the download before; this
  // one reads only handles opened from now on.
  link_.DropHandles();
  ReadThread_ = startReader_(link_, InputReport_);
  ++downloadNumber_;
  downloading_ = true;
  fanOpening_.reset();
  lostReports_ = 0;
  SendFirstReport();
}

void ReportTransfer::SendFirstReport() {
  InputReport_.Blank(1, 1);
  OutputReport_[0] = 0x00;
  std::copy_n(image_.begin(), kPayloadBytes, OutputReport_.begin() + 1);
  SendPosition_ = kPayloadBytes;
  USBTimer_.SetEnabled(true);
  ShowProgress(DownloadProgress::State::Running);
  WriteReport(OutputReport_);
}

void ReportTransfer::SendNextReport() {
  InputReport_.Blank(1, kReportLength - 1);
  OutputReport_[0] = 0x00;
  std::copy_n(image_.begin() + SendPosition_, kPayloadBytes, OutputReport_.begin() + 1);
  SendPosition_ += kPayloadBytes;
  ShowProgress(DownloadProgress::State::Running);
  WriteReport(OutputReport_);
}

void ReportTransfer::CheckAnswer() {
  USBTimer_.SetEnabled(false);
  if (SendPosition_ == kPayloadBytes) {
    const int download = downloadNumber_;
    if (IsReadyAnswer(InputReport_.Load())) {
      SendNextReport();
    } else if (!StillWaiting()) {
      return;
    }
    // The fan's removal, handled while a write error box was open, has
    // ended this download; the timer stays off.
    if (download == downloadNumber_) USBTimer_.SetEnabled(true);
    return;
  }
  if (SendPosition_ >= static_cast<int>(image_.size())) {
    FinishDownload();
    return;
  }
  USBTimer_.SetEnabled(true);
  // A report sent as 0xFF in bytes 2..8 counts as answered at once, since
  // the send blanked the input report to 0xFF.
  if (EchoesReport(InputReport_.Load(), OutputReport_)) {
    SendNextReport();
  } else {
    StillWaiting();
  }
}

void ReportTransfer::WriteReport(const Report& report) {
  std::shared_ptr<HidHandle> handle =
      link_.FindDevice() && OnTheFanOfThisDownload() ? link_.WriteHandle() : nullptr;
  if (!handle) {
    NoteLostReport(std::nullopt);
    return;
  }
  const WriteOutcome outcome = handle->Write(report, kWriteLimit);
  if (outcome != WriteOutcome::Written) NoteLostReport(outcome);
}

bool ReportTransfer::OnTheFanOfThisDownload() {
  // A fan that discovery had to open anew (another fan now comes first, or
  // this one was plugged in again) has not had the reports before; the rest
  // would only leave it, and the one before, with half an image.
  if (!fanOpening_) fanOpening_ = link_.Openings();
  return *fanOpening_ == link_.Openings();
}

void ReportTransfer::NoteLostReport(std::optional<WriteOutcome> failedWrite) {
  ++lostReports_;
  if (failedWrite) ui_.ShowWriteError({*failedWrite, {}});
}

void ReportTransfer::FinishDownload() {
  // A report that never reached the fan leaves a hole in its memory: that
  // download has failed, even though every report was sent out.
  if (lostReports_ > 0) {
    EndDownload(DownloadProgress::State::Failed, DownloadResult::WriteFailed);
  } else {
    EndDownload(DownloadProgress::State::Succeeded, DownloadResult::Done);
  }
}

void ReportTransfer::EndDownload(DownloadProgress::State state, DownloadResult result, int reason) {
  ++downloadNumber_;
  downloading_ = false;
  USBTimer_.SetEnabled(false);
  StopReadThread();
  // Let go of the fan before the end is shown: a box may stay open a while.
  fanLock_.reset();
  ShowProgress(state);
  ui_.ShowEnd({Outcome(result, reason)});
}

DownloadOutcome ReportTransfer::Outcome(DownloadResult result, int reason) const {
  return {.result = result,
          .reason = reason,
          .reportsSent = SendPosition_ / kPayloadBytes,
          .reportCount = ReportCount(image_),
          .elapsed = clock_.Now() - startedAt_};
}

void ReportTransfer::StopReadThread() {
  if (!ReadThread_) return;
  ReadThread_->Stop();
  ReadThread_.reset();
}

void ReportTransfer::StopDownload(DownloadResult why) {
  ++downloadNumber_;
  StopReadThread();
  USBTimer_.SetEnabled(false);
  fanLock_.reset();
  if (std::exchange(downloading_, false)) {
    ShowProgress(DownloadProgress::State::Stopped);
    ui_.ShowEnd({Outcome(why)});
  }
}

void ReportTransfer::ShowProgress(DownloadProgress::State state) {
  if (state == DownloadProgress::State::Running) lastReportAt_ = clock_.Now();
  progressState_ = state;
  ui_.ShowProgress({state, SendPosition_ / kPayloadBytes, ReportCount(image_)});
}

bool ReportTransfer::StillWaiting() {
  const auto silence = clock_.Now() - lastReportAt_;
  if (silence >= answerLimit_) {
    const std::optional<int> wronglyAnswered = WronglyAnsweredReport();
    if (lostReports_ > 0) {
      EndDownload(DownloadProgress::State::Failed, DownloadResult::WriteFailed);
    } else if (wronglyAnswered) {
      EndDownload(DownloadProgress::State::Failed, DownloadResult::WrongEcho, *wronglyAnswered);
    } else {
      EndDownload(DownloadProgress::State::Failed, DownloadResult::Silent);
    }
    return false;
  }
  if (progressState_ == DownloadProgress::State::Running && silence >= kWaitingAfter) {
    ShowProgress(DownloadProgress::State::Waiting);
  }
  return true;
}

std::optional<int> ReportTransfer::WronglyAnsweredReport() const {
  // The send blanked the bytes the answer is looked at in; any of them set
  // since is the fan's answer, and one the host could take would have moved
  // the download on.
  const Report answer = InputReport_.Load();
  const int lastLooked = SendPosition_ == kPayloadBytes ? 1 : kReportLength - 1;
  const bool answered = std::any_of(answer.begin() + 1, answer.begin() + lastLooked + 1,
                                    [](std::uint8_t byte) { return byte != kNoAnswerYet; });
  if (!answered) return std::nullopt;
  return SendPosition_ / kPayloadBytes;
}

}  // namespace rotalux
