#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace rotalux {

// The fan is the HID device with this vendor and product; nothing else of it is looked at.
inline constexpr std::uint16_t kFanVendorId = 0x0C45;
inline constexpr std::uint16_t kFanProductId = 0x7701;

// Reports are 9 bytes both ways: the report id 0 and 8 bytes of payload.
inline constexpr int kReportLength = 9;
inline constexpr int kPayloadLength = 8;
using Report = std::array<std::uint8_t, kReportLength>;

// Byte 1 of the fan's answer to the first report of a download: ready for the rest.
inline constexpr std::uint8_t kReadyAnswer = 0xA1;
// The fan echoes bytes 2..8 of every later report; byte 1 is never compared.
inline constexpr int kFirstEchoedByte = 2;

inline constexpr auto kUsbTimerInterval = std::chrono::milliseconds(5);
inline constexpr auto kWriteLimit = std::chrono::milliseconds(100);
inline constexpr auto kReadLimit = std::chrono::milliseconds(1000);

// Texts of status panel 1.
inline constexpr const char* kUsbConnectedText = "USB Connected.";
inline constexpr const char* kUsbDisconnectText = "USB Disconnect.";

}  // namespace rotalux
