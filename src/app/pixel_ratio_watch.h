#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace rotalux {

// Calls `changed` with `widget`'s device pixel ratio at once, and again
// before the widget paints whenever the ratio is not the one last passed on:
// a window that comes to a screen of another density is painted again, and
// Qt 6.4 tells a widget of the change by nothing else it can rely on.
void WatchPixelRatio(QWidget* widget, std::function<void(qreal ratio)> changed);

}  // namespace rotalux
