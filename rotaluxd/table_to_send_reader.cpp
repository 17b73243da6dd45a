/*
 * Turns a request's body into a table for the fans: the message file read from it is applied to a
 * fresh table, and a problem ends the work first.
 */
#include "table_to_send_reader.h"

#include "files/message_file_loader.h"
#include "service/api/table_body.h"
#include "table/message_table.h"

namespace rotalux::daemon {

std::variant<TableToSend, Problem> ReadTableToSend(const HttpRequest& request) {
  std::variant<TableBody, Problem> body = ReadTableBody(request);
  if (const Problem* problem = std::get_if<Problem>(&body)) return *problem;
  PlainMessageTable table;
  ApplyMessageFile(std::get<TableBody>(body).file, table);
  return MakeTableToSend(table);
}

}  // namespace rotalux::daemon
