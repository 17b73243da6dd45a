#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

namespace rotalux {

// Why a file of this kind is not one the program reads or replaces:
// "it is a FIFO, not a regular file"; none for a regular file.
std::optional<std::string> NotRegularReason(mode_t mode);

// The text of an errno value, as the system words it.
std::string SystemReason(int error);

// Reads the regular file at `path` (bytes, as the system names it), at most
// `most` + 1 bytes of it, so a caller can tell a file larger than `most`.
// Anything else under the name (a FIFO, a device, a directory, a socket) is
// refused before a byte is read, so nothing can make the reader wait. On
// failure `fault` says why, without the path: "cannot be opened: REASON" or
// "cannot be read: REASON".
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t most,
                                           std::string& fault);

}  // namespace rotalux
