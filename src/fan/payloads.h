#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "fan/fan_protocol.h"

namespace rotalux {

// The bytes a download sends, cut into payloads of 8 bytes: payload p is
// bytes 8p .. 8p + 7 and goes out as report p.
using DownloadImage = std::vector<std::uint8_t>;
using Payload = std::array<std::uint8_t, kPayloadBytes>;

// How many reports a download of `image` writes.
int ReportCount(const DownloadImage& image);
// The payload of report p; p is below ReportCount(image).
Payload PayloadAt(const DownloadImage& image, int p);

}  // namespace rotalux
