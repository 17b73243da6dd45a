#include "service/fans/table_to_send.h"

#include "fan/download_image.h"
#include "files/message_file_writer.h"
#include "service/fans/image_digest.h"

namespace rotalux {

TableToSend MakeTableToSend(const MessageTable& table) {
  DownloadImage image = BuildDownloadImage(table);
  std::string digest = ImageDigest(image);
  return {MessageFileBytes(table), std::move(image), std::move(digest)};
}

}  // namespace rotalux
