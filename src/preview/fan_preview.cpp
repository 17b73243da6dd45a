#include "preview/fan_preview.h"

namespace rotalux {

namespace {
constexpr int kTickMilliseconds = 40;
}

FanPreview::FanPreview(const MessageTable& table, ShowDisc showDisc)
    : table_(table),
      engine_(table),
      showDisc_(std::move(showDisc)),
      disc_(kDiscSize, kDiscSize, QImage::Format_RGB32) {
  displayTimer_.setInterval(kTickMilliseconds);
  displayTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&displayTimer_, &QTimer::timeout, [this] { DisplayTimerTimer(); });
  DrawPreview();
}

void FanPreview::Start(int currentLine) {
  engine_.Start(currentLine);
  displayTimer_.start();
}

void FanPreview::Stop() {
  engine_.Stop();
  displayTimer_.stop();
  DrawPreview();
}

void FanPreview::SetPixelRatio(qreal ratio) {
  if (ratio == ratio_) return;
  ratio_ = ratio;
  DrawPreview();
}

void FanPreview::DisplayTimerTimer() {
  engine_.Tick();
  DrawPreview();
}

void FanPreview::DrawPreview() {
  const int side = qRound(kDiscSize * ratio_);
  if (!painter_ || painter_->Mode() != table_.Mode || painter_->Size().width() != side) {
    painter_.emplace(QSize(side, side), table_.Mode);
  }
  painter_->Draw(disc_, engine_.DisplayFrame);
  disc_.setDevicePixelRatio(ratio_);
  showDisc_(disc_);
}

}  // namespace rotalux
