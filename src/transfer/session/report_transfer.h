#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "fan/payloads.h"
#include "transfer/hid_io/hid_link.h"
#include "transfer/hid_io/input_report.h"
#include "transfer/hid_io/report_reader.h"
#include "transfer/session/device_ui.h"
#include "transfer/session/download_outcome.h"
#include "transfer/session/usb_timer.h"

namespace rotalux {

// A fan that has not answered for this long is shown as waiting.
inline constexpr auto kWaitingAfter = std::chrono::seconds(3);
// A fan that has not answered for this long has failed the download.
inline constexpr auto kAnswerLimit = std::chrono::seconds(10);

// The download of an image to the fan, report by report: each report goes
// out once the fan has answered the one before. Runs on the interface
// thread; the owner of the UsbTimer calls CheckAnswer on its ticks.
// Every download ends in exactly one outcome, shown on the UI: Done,
// WriteFailed when reports were lost, Silent or WrongEcho when a report stays
// unanswered or answered wrongly for the answer limit, Unplugged or Cancelled
// when it is stopped, InUse at once when another download holds the fan.
// A download holds the fan's lock from its start to its end; the reader
// stops with it.
class ReportTransfer {
 public:
  ReportTransfer(HidLink& link, UsbTimer& timer, const Clock& clock, DeviceUi& ui,
                 ReadThreadStarter startReader);
  ~ReportTransfer();
  ReportTransfer(const ReportTransfer&) = delete;
  ReportTransfer& operator=(const ReportTransfer&) = delete;

  // The send button's work once the preview has stopped and the image has
  // been built: starts the download over, a running one ending Cancelled, or
  // does nothing more when no fan is connected. When another download holds
  // the fan, it ends InUse before any report is written. The image is a non-empty row
  // of 8-byte payloads.
  void StartDownload(DownloadImage image);

  // One tick's look at the fan's answer: writes the next report once the
  // report before has been answered, ends the download after the last one,
  // and fails it when the fan has been silent for the answer limit.
  void CheckAnswer();

  // Ends the report reader, waiting for it; nothing when none runs.
  void StopReadThread();

  // Ends the download, its reader and its timer, saying `why`: Unplugged
  // when the fan has gone, Cancelled when the owner stops it.
  void StopDownload(DownloadResult why);

  // How long a report may stay unanswered before the download fails.
  void SetAnswerLimit(std::chrono::milliseconds limit) { answerLimit_ = limit; }

  int SendPosition() const { return SendPosition_; }
  // The image of the download started last.
  const DownloadImage& Image() const { return image_; }
  bool ReadThreadRunning() const { return ReadThread_ != nullptr; }

 private:
  void SendFirstReport();
  void SendNextReport();
  void WriteReport(const Report& report);
  bool OnTheFanOfThisDownload();
  void NoteLostReport(std::optional<WriteOutcome> failedWrite);
  void FinishDownload();
  void EndDownload(DownloadProgress::State state, DownloadResult result, int reason = 0);
  DownloadOutcome Outcome(DownloadResult result, int reason = 0) const;
  // The report waited on, numbered from 1, when the fan has answered it
  // with what the host cannot take.
  std::optional<int> WronglyAnsweredReport() const;
  void ShowProgress(DownloadProgress::State state);
  // Notes a fan that is slow to answer; false once it has missed the limit.
  bool StillWaiting();

  HidLink& link_;
  UsbTimer& USBTimer_;
  const Clock& clock_;
  DeviceUi& ui_;
  ReadThreadStarter startReader_;
  std::chrono::milliseconds answerLimit_ = kAnswerLimit;

  DownloadImage image_;
  Report OutputReport_{};
  InputReport InputReport_;
  int SendPosition_ = 0;
  std::unique_ptr<ReadThread> ReadThread_;

  // Counts downloads started and stopped, so that a tick can tell that its
  // download ended while it waited in a message box.
  int downloadNumber_ = 0;
  bool downloading_ = false;
  // The opening of the fan that the download's first report went to.
  std::optional<std::uint64_t> fanOpening_;
  // Reports of this download that did not reach the fan.
  int lostReports_ = 0;
  std::unique_ptr<FanLock> fanLock_;
  DownloadProgress::State progressState_ = DownloadProgress::State::Stopped;
  std::chrono::steady_clock::time_point startedAt_;
  std::chrono::steady_clock::time_point lastReportAt_;
};

}  // namespace rotalux
