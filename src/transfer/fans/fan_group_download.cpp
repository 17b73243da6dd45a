/*
 * Runs one download on several fans through a link for each and reports them to one DeviceUi as a
 * single download. Each link talks to a FanUi, which knows its fan by index and feeds progress and
 * ends back into fans_, so fans_, fanUis_ and links_ must keep the same order. FanEnded stores a
 * fan's outcome, and when no fan is left running EndGroup shows the final state. Two flags gate
 * this: starting_ holds the display back while Start sets up, and running_ does so once the group
 * is stopped or over.
 */
#include "transfer/fans/fan_group_download.h"

#include <algorithm>
#include <utility>

namespace rotalux {

// What the link of one fan shows, taken in by the group.
class FanGroupDownload::FanUi : public DeviceUi {
 public:
  FanUi(FanGroupDownload& group, std::size_t fan) : group_(group), fan_(fan) {}

  void ShowUsbState(UsbState) override {}

  void ShowNotificationsFailed() override { group_.ui_.ShowNotificationsFailed(); }

  // Keeps the link's outcome but puts in the name the user knows the fan by, so that errors of
  // several fans can be told apart.
  void ShowWriteError(const WriteError& error) override {
    group_.ui_.ShowWriteError({error.outcome, Download().fan.Name()});
  }

  void ShowProgress(const DownloadProgress& progress) override {
    FanDownload& download = Download();
    download.reportsSent = progress.reportsWritten;
    download.waiting = progress.state == DownloadProgress::State::Waiting;
    // Other states go no further than the stored count; the group shows its own final state after
    // the last fan's end.
    if (progress.state == DownloadProgress::State::Running || download.waiting) {
      group_.ShowGroupProgress();
    }
  }

  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override {
    // Takes the first outcome, so the list a link hands over must not be empty.
    group_.FanEnded(fan_, outcomes.front());
  }

 private:
  FanDownload& Download() { return group_.fans_[fan_]; }

  FanGroupDownload& group_;
  std::size_t fan_;
};

FanGroupDownload::FanGroupDownload(FanLinkFactory makeLink, const Clock& clock, DeviceUi& ui)
    : makeLink_(std::move(makeLink)), clock_(clock), ui_(ui) {}

FanGroupDownload::~FanGroupDownload() {
  // Cleared before the links go, so an end reported during their destruction would be recorded but
  // not shown.
  running_ = false;
  links_.clear();
}

void FanGroupDownload::Start(const std::vector<FanEntry>& fans, const DownloadImage& image,
                             std::chrono::milliseconds answerLimit) {
  Stop();
  if (fans.empty()) return;
  // The links show on the fans' UIs: they go first.
  links_.clear();
  fanUis_.clear();
  fans_.clear();
  reportCount_ = ReportCount(image);
  startedAt_ = clock_.Now();
  running_ = true;
  // Fans can end inside the loop below. With two fans that cannot be opened, the second would
  // already end the group in FanEnded, and Start would then end it again.
  starting_ = true;
  // All entries exist before the first link is made, so Running() counts fans not yet started as
  // unfinished.
  for (const FanEntry& fan : fans) {
    fans_.push_back({fan});
    fanUis_.push_back(std::make_unique<FanUi>(*this, fanUis_.size()));
  }
  for (std::size_t i = 0; i < fans.size(); ++i) {
    const FanEntry& fan = fans[i];
    if (!fan.Ready()) {
      FanEnded(i, {.result = DownloadResult::CannotOpen, .reason = fan.openError});
      // The empty slot keeps links_ in step with fans_; loops over links_ have to test for it.
      links_.push_back(nullptr);
      continue;
    }
    links_.push_back(makeLink_(*fanUis_[i]));
    DeviceLink& link = *links_.back();
    link.Link().BindTo(fan.path);
    // A failed OpenDevice is taken as the fan having left since it was listed; success without a
    // write handle means it could not be opened, and OpenError says why.
    if (!link.Link().OpenDevice()) {
      FanEnded(i, {.result = DownloadResult::Unplugged});
    } else if (!link.Link().WriteHandle()) {
      FanEnded(i, {.result = DownloadResult::CannotOpen, .reason = link.Link().OpenError()});
    } else {
      link.Transfer().SetAnswerLimit(answerLimit);
      link.StartDownload(image);
    }
  }
  starting_ = false;
  if (Running()) {
    ShowGroupProgress();
  } else {
    EndGroup();
  }
}

void FanGroupDownload::OnDeviceChange(DeviceChange change) {
  for (std::size_t i = 0; i < links_.size(); ++i) {
    if (links_[i] && !fans_[i].outcome) links_[i]->OnDeviceChange(change);
  }
}

void FanGroupDownload::Stop() {
  running_ = false;
  for (const std::unique_ptr<DeviceLink>& link : links_) {
    if (link) link->StopDownload();
  }
}

bool FanGroupDownload::Running() const {
  return running_ && std::any_of(fans_.begin(), fans_.end(),
                                 [](const FanDownload& download) { return !download.outcome; });
}

std::vector<DownloadOutcome> FanGroupDownload::Outcomes() const {
  std::vector<DownloadOutcome> outcomes;
  for (const FanDownload& download : fans_) {
    if (download.outcome) outcomes.push_back(*download.outcome);
  }
  return outcomes;
}

void FanGroupDownload::FanEnded(std::size_t fan, DownloadOutcome outcome) {
  FanDownload& download = fans_[fan];
  // The first end of a fan stands; a later one changes nothing.
  if (download.outcome) return;
  outcome.fan = download.fan.Name();
  outcome.node = download.fan.path;
  outcome.reportCount = reportCount_;
  outcome.elapsed = clock_.Now() - startedAt_;
  download.outcome = std::move(outcome);
  // Stop ends the fans' downloads, but not the group with an end of its own.
  if (!running_ || starting_) return;
  if (Running()) {
    ShowGroupProgress();
  } else {
    EndGroup();
  }
}

void FanGroupDownload::ShowGroupProgress() {
  if (!running_ || starting_) return;
  // Fans at 40, 25 and 25 reports, the last one waiting, show as 25 and Waiting. Ended fans are
  // passed over, so the count can jump up when the slowest one fails.
  const FanDownload* slowest = nullptr;
  for (const FanDownload& download : fans_) {
    if (download.outcome) continue;
    // Of two fans as far as each other, a waiting one is the slower.
    if (!slowest || download.reportsSent < slowest->reportsSent ||
        (download.reportsSent == slowest->reportsSent && download.waiting && !slowest->waiting)) {
      slowest = &download;
    }
  }
  if (!slowest) return;
  ui_.ShowProgress(
      {slowest->waiting ? DownloadProgress::State::Waiting : DownloadProgress::State::Running,
       slowest->reportsSent, reportCount_});
}

void FanGroupDownload::EndGroup() {
  // Cleared before the UI and onEnd are called, so both find Running() false.
  running_ = false;
  const std::vector<DownloadOutcome> outcomes = Outcomes();
  const auto slowest = std::min_element(outcomes.begin(), outcomes.end(),
                                        [](const DownloadOutcome& a, const DownloadOutcome& b) {
                                          return a.reportsSent < b.reportsSent;
                                        });
  const int sent = slowest == outcomes.end() ? 0 : slowest->reportsSent;
  const int count = slowest == outcomes.end() ? 0 : slowest->reportCount;
  const bool allDone = std::all_of(
      outcomes.begin(), outcomes.end(),
      [](const DownloadOutcome& outcome) { return outcome.result == DownloadResult::Done; });
  if (allDone) {
    ui_.ShowProgress({DownloadProgress::State::Succeeded, sent, count});
  } else if (outcomes.size() == 1 && outcomes[0].result == DownloadResult::Unplugged) {
    // As with the one fan of the window: a removal ends the download quietly.
    ui_.ShowProgress({DownloadProgress::State::Stopped, sent, count});
  } else {
    ui_.ShowProgress({DownloadProgress::State::Failed, sent, count});
  }
  ui_.ShowEnd(outcomes);
  if (onEnd) onEnd();
}

}  // namespace rotalux
