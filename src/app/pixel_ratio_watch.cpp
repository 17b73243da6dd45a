#include "app/pixel_ratio_watch.h"

#include <QEvent>
#include <QWidget>

namespace rotalux {

namespace {

class PixelRatioWatch : public QObject {
 public:
  PixelRatioWatch(QWidget* widget, std::function<void(qreal)> changed)
      : QObject(widget), widget_(widget), changed_(std::move(changed)) {
    widget->installEventFilter(this);
    Check();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Check();
    return false;
  }

 private:
  void Check() {
    const qreal ratio = widget_->devicePixelRatioF();
    if (ratio == ratio_) return;
    ratio_ = ratio;
    changed_(ratio);
  }

  QWidget* widget_;
  std::function<void(qreal)> changed_;
  qreal ratio_ = 0;
};

}  // namespace

void WatchPixelRatio(QWidget* widget, std::function<void(qreal ratio)> changed) {
  new PixelRatioWatch(widget, std::move(changed));
}

}  // namespace rotalux
