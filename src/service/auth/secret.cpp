/*
 * Draws random bytes from the kernel, writes bytes as text fit for a URL, and hashes and compares
 * secrets. The token store makes a token with the first two and keeps its digest, then compares
 * digests to recognise it.
 */
#include "service/auth/secret.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "fan/payload_digest.h"
#include "files/regular_file.h"

namespace rotalux {

std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t count, std::string& fault) {
  std::vector<std::uint8_t> bytes(count);
  std::size_t filled = 0;
  // getrandom may be interrupted by a signal or give fewer bytes than asked, so each round goes on
  // from `filled` until all are there.
  while (filled < count) {
    const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fault = "the system gives no random bytes: " + SystemReason(errno);
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::string Base64Url(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  // The length rounded up: 32 bytes give (128 + 2) / 3 = 43 characters.
  text.reserve((bytes.size() * 4 + 2) / 3);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t here = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
    if (here > 1) group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
    if (here > 2) group |= bytes[at + 2];
    // Three bytes make four characters, two make three, one makes two.
    for (std::size_t i = 0; i <= here; ++i) text += kAlphabet[(group >> (18 - 6 * i)) & 0x3f];
  }
  return text;
}

std::string SecretDigest(std::string_view secret) {
  return Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()));
}

bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Differences are gathered without leaving early; stopping at the first would let the time
    // show how much of the digest matched.
    differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return differ == 0;
}

}  // namespace rotalux
