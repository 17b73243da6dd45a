/*
 * Checks Sha256Hex against fixed digests in lower-case hex and against Qt's own SHA-256.
 */
#include "fan/payload_digest.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <string>
#include <vector>

namespace rotalux {
namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(PayloadDigest, KnownDigests) {
  struct Case {
    std::string message;
    std::string digest;
  };
  // The 56-byte message needs a second block for its padding, and the million bytes fill exactly
  // 15625 blocks of 64.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sha256Hex(BytesOf(c.message)), c.digest) << c.message.size() << " bytes";
  }
}

// Every length from nothing to past two blocks, so the padding is right
// where the length no longer fits the last block, and at block ends.
TEST(PayloadDigest, MatchesQtForEveryLengthAroundTheBlocks) {
  std::vector<std::uint8_t> bytes;
  // The buffer holds exactly `length` bytes at the check, as it grows afterwards. At 55 bytes the
  // mark and the 8-byte length just fit (55 + 1 + 8 = 64); at 56 they need another block.
  for (int length = 0; length <= 200; ++length) {
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    EXPECT_EQ(Sha256Hex(bytes),
              QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().toStdString())
        << length << " bytes";
    // Gives 11, 48, 85 and so on, with no value repeated within 200 bytes, so a misplaced byte
    // changes the digest.
    bytes.push_back(static_cast<std::uint8_t>(length * 37 + 11));
  }
}

}  // namespace
}  // namespace rotalux
