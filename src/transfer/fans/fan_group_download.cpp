#include "transfer/fans/fan_group_download.h"

#include <algorithm>
#include <utility>

#include "transfer/fans/fan_access_text.h"

namespace rotalux {

// What the link of one fan shows, taken in by the group.
class FanGroupDownload::FanUi : public DeviceUi {
 public:
  FanUi(FanGroupDownload& group, std::size_t fan) : group_(group), fan_(fan) {}

  void ShowUsbStatus(const std::string&) override {}

  void ShowBox(const std::string& text, const std::string& caption) override {
    group_.ui_.ShowBox(group_.outcomes_[fan_].fan.Name() + ": " + text, caption);
  }

  void ShowMessage(const std::string& text) override {
    if (text == kDownloadSucceededText) {
      group_.FanEnded(fan_, FanOutcome::State::Succeeded, "");
    } else {
      group_.FanEnded(fan_, FanOutcome::State::Failed, text);
    }
  }

  void ShowProgress(const DownloadProgress& progress) override {
    FanOutcome& outcome = group_.outcomes_[fan_];
    outcome.reportsWritten = progress.reportsWritten;
    waiting = progress.state == DownloadProgress::State::Waiting;
    if (progress.state == DownloadProgress::State::Stopped) {
      group_.FanEnded(fan_, FanOutcome::State::Failed, kFanUnpluggedText);
    } else if (progress.state == DownloadProgress::State::Running || waiting) {
      group_.ShowGroupProgress();
    }
  }

  bool waiting = false;

 private:
  FanGroupDownload& group_;
  std::size_t fan_;
};

FanGroupDownload::FanGroupDownload(FanLinkFactory makeLink, const Clock& clock, DeviceUi& ui)
    : makeLink_(std::move(makeLink)), clock_(clock), ui_(ui) {}

FanGroupDownload::~FanGroupDownload() {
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
  outcomes_.clear();
  startedAt_ = clock_.Now();
  running_ = true;
  starting_ = true;
  for (const FanEntry& fan : fans) {
    outcomes_.push_back({fan, FanOutcome::State::Running, "", 0, ReportCount(image), {}});
    fanUis_.push_back(std::make_unique<FanUi>(*this, fanUis_.size()));
  }
  for (std::size_t i = 0; i < fans.size(); ++i) {
    const FanEntry& fan = fans[i];
    if (!fan.Ready()) {
      FanEnded(i, FanOutcome::State::Failed, FanUnopenedLine(fan.path, fan.openError));
      links_.push_back(nullptr);
      continue;
    }
    links_.push_back(makeLink_(*fanUis_[i]));
    DeviceLink& link = *links_.back();
    link.Link().BindTo(fan.path);
    if (!link.Link().OpenDevice()) {
      FanEnded(i, FanOutcome::State::Failed, kFanUnpluggedText);
    } else if (!link.Link().WriteHandle()) {
      FanEnded(i, FanOutcome::State::Failed, FanUnopenedLine(fan.path, link.Link().OpenError()));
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
    if (links_[i] && outcomes_[i].state == FanOutcome::State::Running) {
      links_[i]->OnDeviceChange(change);
    }
  }
}

void FanGroupDownload::Stop() {
  running_ = false;
  for (const std::unique_ptr<DeviceLink>& link : links_) {
    if (link) link->StopDownload();
  }
}

bool FanGroupDownload::Running() const {
  // Stop leaves the outcomes of the fans it ended as they were.
  return running_ && std::any_of(outcomes_.begin(), outcomes_.end(), [](const FanOutcome& outcome) {
           return outcome.state == FanOutcome::State::Running;
         });
}

void FanGroupDownload::FanEnded(std::size_t fan, FanOutcome::State state, std::string failure) {
  FanOutcome& outcome = outcomes_[fan];
  if (!running_ || outcome.state != FanOutcome::State::Running) return;
  outcome.state = state;
  outcome.failure = std::move(failure);
  outcome.elapsed = clock_.Now() - startedAt_;
  if (starting_) return;
  if (Running()) {
    ShowGroupProgress();
  } else {
    EndGroup();
  }
}

void FanGroupDownload::ShowGroupProgress() {
  if (!running_ || starting_) return;
  const FanOutcome* slowest = nullptr;
  bool waiting = false;
  for (std::size_t i = 0; i < outcomes_.size(); ++i) {
    const FanOutcome& outcome = outcomes_[i];
    if (outcome.state != FanOutcome::State::Running) continue;
    // Of two fans as far as each other, a waiting one is the slower.
    if (!slowest || outcome.reportsWritten < slowest->reportsWritten ||
        (outcome.reportsWritten == slowest->reportsWritten && fanUis_[i]->waiting && !waiting)) {
      slowest = &outcome;
      waiting = fanUis_[i]->waiting;
    }
  }
  if (!slowest) return;
  ui_.ShowProgress({waiting ? DownloadProgress::State::Waiting : DownloadProgress::State::Running,
                    slowest->reportsWritten, slowest->reportCount});
}

void FanGroupDownload::EndGroup() {
  running_ = false;
  const auto succeeded = [](const FanOutcome& outcome) {
    return outcome.state == FanOutcome::State::Succeeded;
  };
  const auto slowest = std::min_element(
      outcomes_.begin(), outcomes_.end(),
      [](const FanOutcome& a, const FanOutcome& b) { return a.reportsWritten < b.reportsWritten; });
  const int written = slowest == outcomes_.end() ? 0 : slowest->reportsWritten;
  const int count = slowest == outcomes_.end() ? 0 : slowest->reportCount;
  if (std::all_of(outcomes_.begin(), outcomes_.end(), succeeded)) {
    ui_.ShowProgress({DownloadProgress::State::Succeeded, written, count});
    ui_.ShowMessage(kDownloadSucceededText);
  } else if (outcomes_.size() == 1 && outcomes_[0].failure == kFanUnpluggedText) {
    // As with the one fan of the window: a removal ends the download quietly.
    ui_.ShowProgress({DownloadProgress::State::Stopped, written, count});
  } else {
    ui_.ShowProgress({DownloadProgress::State::Failed, written, count});
    ui_.ShowMessage(outcomes_.size() == 1 ? outcomes_[0].failure : FansFailedText(outcomes_));
  }
  if (onEnd) onEnd();
}

std::string FansFailedText(const std::vector<FanOutcome>& outcomes) {
  std::string lines;
  int failed = 0;
  for (const FanOutcome& outcome : outcomes) {
    if (outcome.state != FanOutcome::State::Failed) continue;
    ++failed;
    lines += "\n" + outcome.fan.Name() + ": " + outcome.failure;
  }
  return "USB download failed on " + std::to_string(failed) + " of " +
         std::to_string(outcomes.size()) + " fans:" + lines;
}

}  // namespace rotalux
