#pragma once

#include <QColor>
#include <QPalette>

namespace rotalux {

// The blue of the two hints on the limits, Label2 and Label3, on the window's
// background `window`: Qt::blue wherever it is legible, as on every light
// palette; on a dark one the nearest blue whose drawn text is legible, a light
// blue.
QColor HintColour(const QColor& window);

// The colours of the editor's grid. Its own are a white canvas, black circles,
// spokes and cell outlines, and red lit cells.
struct GridColours {
  QColor canvas = Qt::white;
  QColor lines = Qt::black;
  QColor cells = Qt::red;

  bool operator==(const GridColours&) const = default;
};

// The grid's own colours on a light palette. On a dark one the canvas takes
// the palette's Base, and the lines and the cells the nearest colours to black
// and red that are legible on it: a light grey and a light red.
GridColours GridColoursOn(const QPalette& palette);

}  // namespace rotalux
