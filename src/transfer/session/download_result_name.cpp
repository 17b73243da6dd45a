/*
 * Turns a result into a fixed lower-case token; the views refer to string literals, so they stay
 * valid for the whole run.
 */
#include "transfer/session/download_result_name.h"

namespace rotalux {

std::string_view DownloadResultName(DownloadResult result) {
  switch (result) {
    case DownloadResult::Done:
      return "done";
    case DownloadResult::NoFan:
      return "no-fan";
    case DownloadResult::CannotOpen:
      return "cannot-open";
    case DownloadResult::Silent:
      return "silent";
    case DownloadResult::WrongEcho:
      return "wrong-echo";
    case DownloadResult::Unplugged:
      return "unplugged";
    case DownloadResult::Cancelled:
      return "cancelled";
    case DownloadResult::WriteFailed:
      return "write-failed";
    case DownloadResult::InUse:
      return "in-use";
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return "unknown";
}

}  // namespace rotalux
