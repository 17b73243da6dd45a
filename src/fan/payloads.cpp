/*
 * Cuts the image by offset alone: 24 bytes make 3 reports, and payload 2 copies bytes 16..23.
 */
#include "fan/payloads.h"

#include <algorithm>

namespace rotalux {

int ReportCount(const DownloadImage& image) {
  return static_cast<int>(image.size()) / kPayloadBytes;
}

Payload PayloadAt(const DownloadImage& image, int p) {
  Payload payload{};
  std::copy_n(image.begin() + p * kPayloadBytes, kPayloadBytes, payload.begin());
  return payload;
}

}  // namespace rotalux
