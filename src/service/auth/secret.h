#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rotalux {

// `count` bytes from the kernel's random source (getrandom), or none with
// the system's reason in `fault`.
std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t count, std::string& fault);

// Base64 with the URL's alphabet ('-' and '_') and no '=' padding, so that a
// token travels in a header, a URL or a shell word as it is.
std::string Base64Url(const std::vector<std::uint8_t>& bytes);

// The SHA-256 of a secret in lowercase hex: what the store keeps of it.
std::string SecretDigest(std::string_view secret);

// Whether two digests are equal, in a time that depends on their length
// only, so that a caller learns nothing from how long a refusal took.
bool SameDigest(std::string_view a, std::string_view b);

}  // namespace rotalux
