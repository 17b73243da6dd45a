#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "app/message_table.h"

namespace rotalux {

// The preview written to files, to show a design before it goes to the fan.
// Both run the preview from line 0, as Start does on a freshly opened table.

// Ticks from the start until line 0's opening is complete, the moment the
// line first stands whole on the disc.
int OpeningTicks(const MessageTable& table);

// The size x size disc after `ticks` ticks.
QImage PreviewStill(const MessageTable& table, int size, int ticks);

// An animated GIF of size x size discs, one frame per 40 ms tick, for
// `cycles` full cycles through the used lines. A cycle ends with the dark
// disc of the change back to line 0, which is also where it begins, so the
// endless loop shows no seam. False, with the reason in `error`, when the
// file cannot be written.
bool WritePreviewGif(const MessageTable& table, const QString& path, int size, int cycles,
                     std::string& error);

// Writes `image` as a PNG file; false, with the reason in `error`, when it cannot.
bool WritePng(const QImage& image, const QString& path, std::string& error);

}  // namespace rotalux
