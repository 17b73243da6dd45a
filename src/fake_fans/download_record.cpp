/*
 * Writes down what simulated fans accepted, one record per finished download. AddFan notes how
 * many bytes a fan has received so far; Record takes the bytes beyond that mark, appends them to
 * the fan's .bin file, moves the mark and appends a line to its .log file. A fan must be added
 * before its download starts, or those bytes count as old.
 */
#include "fake_fans/download_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "fan/payload_digest.h"
#include "transfer/session/download_result_name.h"

namespace rotalux {

namespace {

// Appends all of `bytes` to the file at `path`, made 0644 if missing; none
// when done, else why not.
std::optional<std::string> Append(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot open " + path + ": " + std::strerror(errno);
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next round offers the
    // remaining 6.
    const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // Kept because close may overwrite errno.
      const int error = errno;
      ::close(fd);
      return "cannot write " + path + ": " + std::strerror(error);
    }
    written += static_cast<std::size_t>(count);
  }
  if (::close(fd) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace

DownloadRecorder::DownloadRecorder(const SimulatedHid& hid, std::string folder)
    : hid_(hid), folder_(std::move(folder)) {}

void DownloadRecorder::AddFan(const std::string& path, std::string name) {
  // Adding a path again replaces its name and moves the mark to the present count.
  fans_[path] = {std::move(name), hid_.ReceivedBytes(path).size()};
}

std::optional<std::string> DownloadRecorder::Record(const DownloadOutcome& outcome) {
  const auto fan = fans_.find(outcome.node);
  if (fan == fans_.end()) return std::nullopt;
  const std::vector<std::uint8_t> received = hid_.ReceivedBytes(outcome.node);
  // With 300 bytes received and 100 recorded, this is the last 200. The min keeps the offset
  // within the received bytes, as subspan requires.
  const std::span<const std::uint8_t> accepted =
      std::span(received).subspan(std::min(fan->second.recorded, received.size()));
  const std::string stem = folder_ + "/" + fan->second.name;
  if (auto fault = Append(stem + ".bin", accepted)) return fault;
  // Moved before the log is written, so a failing log does not make the next record append these
  // bytes again.
  fan->second.recorded = received.size();
  const std::string line = Sha256Hex(accepted) + " " + std::to_string(accepted.size()) + " " +
                           std::string(DownloadResultName(outcome.result)) + "\n";
  return Append(stem + ".log",
                std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()));
}

}  // namespace rotalux
