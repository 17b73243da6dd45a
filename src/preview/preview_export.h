#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "table/message_table.h"

namespace rotalux {

// The preview written to files or made as bytes, to show a design before it
// goes to the fan. All run the preview from line 0, as Start does on a
// freshly opened table.

// The ranges of a preview's options, wherever they are asked for.
inline constexpr int kMinPreviewSize = 16;
inline constexpr int kMaxPreviewSize = 2048;
inline constexpr int kMaxPreviewCycles = 100;

// Ticks from the start until line 0's opening is complete, the moment the
// line first stands whole on the disc.
int OpeningTicks(const MessageTable& table);

// The ticks of one full cycle through the used lines, from the start until
// the preview is back where it began: the dark disc of the change back to line 0.
int CycleTicks(const MessageTable& table);

// The size x size disc after `ticks` ticks. The preview repeats itself every
// cycle, so any count, however large, is answered at once.
QImage PreviewStill(const MessageTable& table, int size, int ticks);

// An animated GIF of size x size discs, one frame per 40 ms tick, for
// `cycles` full cycles through the used lines. A cycle ends with the dark
// disc of the change back to line 0, which is also where it begins, so the
// endless loop shows no seam. Returns the message for the user when the file
// cannot be written; `path` is bytes, as the system names the file.
std::optional<std::string> WritePreviewGif(const MessageTable& table, const std::string& path,
                                           int size, int cycles);

// The same GIF as bytes; none when it cannot be encoded.
std::optional<std::string> PreviewGifBytes(const MessageTable& table, int size, int cycles);

// Writes `image` as a PNG file; returns the message for the user when it cannot.
std::optional<std::string> WritePng(const QImage& image, const std::string& path);

// The PNG of `image`; none when it cannot be encoded.
std::optional<std::string> PngBytes(const QImage& image);

}  // namespace rotalux
