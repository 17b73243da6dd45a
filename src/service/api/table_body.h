#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "files/message_file.h"
#include "http/http_message.h"
#include "service/api/problem.h"

namespace rotalux {

// The media types of a table on the network: the JSON document
// `rotalux-table/1`, and the bytes of a `.led` file (also taken as
// application/octet-stream).
inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kLedType = "application/vnd.rotalux.led";
inline constexpr std::string_view kOctetStreamType = "application/octet-stream";

// A table a request brought, checked, with what is worth telling about it
// that does not stop it (a text the window would show otherwise).
struct TableBody {
  MessageFile file;
  std::vector<std::string> warnings;
};

// The table in the request's body, read by its Content-Type: JSON through
// the `rotalux-table/1` reader, `.led` bytes through the message file reader.
// Otherwise the problem: 415 for another type or none, 400 for JSON that
// does not parse, 422 for a document or file the table cannot take (with
// the line, field, character or position at fault).
std::variant<TableBody, Problem> ReadTableBody(const HttpRequest& request);

// The table `held` with line `line` (1..8) changed by the request's body:
// one line object of a `rotalux-table/1` document, with an optional "mode"
// for the whole table. Checked as the whole document would be; 415 for a
// body that is not JSON, 413 above a document's size, 400 and 422 as for a
// table, the 422 naming the line at fault.
std::variant<TableBody, Problem> ReadLineBody(const HttpRequest& request, const MessageFile& held,
                                              int line);

// How a table is answered: JSON unless the Accept field prefers `.led`.
enum class TableFormat { Json, Led };

// The format the request's Accept takes (none: JSON); 406 when it takes
// neither.
std::variant<TableFormat, Problem> ChooseTableFormat(const HttpRequest& request);

// The bytes of a table in a format, and the Content-Type they go with.
std::string TableBytes(const MessageFile& file, TableFormat format);
std::string_view TableContentType(TableFormat format);

// The digest of a table: that of the download image the fan would receive,
// as `sha256sum` prints it for `rotalux-cli image`.
std::string TableDigest(const MessageFile& file);

// A table as an answer: its bytes, Content-Type and ETag (the quoted digest).
HttpResponse TableResponse(const MessageFile& file, TableFormat format, int status = 200);

}  // namespace rotalux
