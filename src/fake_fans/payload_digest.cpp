/*
 * Hashes the whole span in one call to Qt's SHA-256 and returns 64 lowercase hex digits.
 */
#include "fake_fans/payload_digest.h"

#include <QByteArrayView>
#include <QCryptographicHash>

namespace rotalux {

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), bytes.size()),
                                  QCryptographicHash::Sha256)
      .toHex()
      .toStdString();
}

}  // namespace rotalux
