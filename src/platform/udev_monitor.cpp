#include "platform/udev_monitor.h"

#include <utility>

namespace rotalux {

bool UdevMonitor::Register(std::function<void(DeviceChange)> onChange) {
  if (!events_.Open()) return false;
  onChange_ = std::move(onChange);
  notifier_ = std::make_unique<QSocketNotifier>(events_.Descriptor(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                   [this] { events_.Read(onChange_); });
  return true;
}

}  // namespace rotalux
