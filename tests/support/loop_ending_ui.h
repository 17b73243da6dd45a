#pragma once

#include <QEventLoop>
#include <vector>

#include "support/recording_ui.h"

namespace rotalux::testing {

// Records like RecordingUi and ends the event loop when a download ends.
class LoopEndingUi : public RecordingUi {
 public:
  explicit LoopEndingUi(QEventLoop& loop) : loop_(loop) {}
  void ShowEnd(const std::vector<DownloadOutcome>& outcomes) override {
    RecordingUi::ShowEnd(outcomes);
    loop_.quit();
  }

 private:
  QEventLoop& loop_;
};

}  // namespace rotalux::testing
