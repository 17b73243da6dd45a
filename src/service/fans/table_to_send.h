#pragma once

#include <string>

#include "fan/payloads.h"
#include "table/message_table.h"

namespace rotalux {

// A table as it goes to fans: the .led file that keeps it, the download
// image made from it, and the image's digest.
struct TableToSend {
  std::string led;
  DownloadImage image;
  std::string digest;
};

TableToSend MakeTableToSend(const MessageTable& table);

}  // namespace rotalux
