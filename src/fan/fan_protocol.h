#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace rotalux {

// The fan is the HID device with this vendor and product; nothing else of it is looked at.
inline constexpr std::uint16_t kFanVendorId = 0x0C45;
inline constexpr std::uint16_t kFanProductId = 0x7701;

// Reports are 9 bytes both ways: the report id 0 and 8 bytes of payload, so
// one report carries one 8-byte payload of the download image.
inline constexpr int kReportLength = 9;
inline constexpr int kPayloadBytes = kReportLength - 1;
using Report = std::array<std::uint8_t, kReportLength>;

// Byte 1 of the fan's answer to the first report of a download: ready for the rest.
inline constexpr std::uint8_t kReadyAnswer = 0xA1;
// The fan echoes bytes 2..8 of every later report; byte 1 is never compared.
inline constexpr int kFirstEchoedByte = 2;

// The host polls for the answer every tick, gives a write its limit and
// reissues a read after its limit.
inline constexpr auto kUsbTimerInterval = std::chrono::milliseconds(5);
inline constexpr auto kWriteLimit = std::chrono::milliseconds(100);
inline constexpr auto kReadLimit = std::chrono::milliseconds(1000);

}  // namespace rotalux
