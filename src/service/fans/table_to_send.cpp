/*
 * Derives the file bytes, image and digest from one table.
 */
#include "service/fans/table_to_send.h"

#include "fan/download_image.h"
#include "fan/payload_digest.h"
#include "files/message_file_writer.h"

namespace rotalux {

TableToSend MakeTableToSend(const MessageTable& table) {
  DownloadImage image = BuildDownloadImage(table);
  // Must come before the image is moved into the result.
  std::string digest = Sha256Hex(image);
  return {MessageFileBytes(table), std::move(image), std::move(digest)};
}

}  // namespace rotalux
