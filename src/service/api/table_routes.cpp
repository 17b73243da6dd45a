/*
 * Serves the stored tables over HTTP: list, read, write and delete. The handlers for one name get
 * the table through Stored, which supplies the problem for a bad name or an unreadable table, and
 * then work on what was found. PUT and DELETE compare the request's conditions with the digest of
 * the stored table before they change the store. The handlers keep nothing between requests; the
 * store they share is the only state.
 */
#include "service/api/table_routes.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "service/api/entity_tags.h"
#include "service/api/json_response.h"
#include "service/api/problem.h"
#include "service/api/table_body.h"
#include "utc_time/utc_time.h"

namespace rotalux {

namespace {

Problem Simple(ProblemKind kind, std::string detail) {
  return {kind, std::move(detail), {}, {}, {}, {}};
}

// The table of that name, or the problem that answers instead: a name
// against the rule, a table that is not there or cannot be read.
std::variant<StoredRead, Problem> Stored(const TableStore& store, const std::string& name) {
  // The name is checked before the store sees it, so no lookup is made with a name that breaks the
  // rule.
  if (!IsTableName(name)) {
    return Problem{ProblemKind::BadParameter, std::string(kTableNameRule), {}, "name", {}, {}};
  }
  StoredRead read = store.Read(name);
  if (read.result == StoredRead::Result::Unreadable) {
    return Simple(ProblemKind::StoreFailed, read.fault);
  }
  // Absent is passed on, not turned into a problem: GET and DELETE answer that there is no such
  // table, while PUT creates it.
  return read;
}

std::optional<std::string> DigestOf(const StoredRead& read) {
  // Stored has already caught Unreadable, so for PUT and DELETE an empty digest means that there
  // is no table.
  if (read.result != StoredRead::Result::Found) return std::nullopt;
  return TableDigest(read.file);
}

Problem NotMatched(const std::string& name, const std::optional<std::string>& digest) {
  return Simple(
      ProblemKind::PreconditionFailed,
      digest ? "table " + name + " is now " + EntityTag(*digest) : "there is no table " + name);
}

void GetList(const TableStore& store, Responder respond) {
  nlohmann::ordered_json tables = nlohmann::ordered_json::array();
  for (const StoredEntry& entry : store.List()) {
    const StoredRead read = store.Read(entry.name);
    // A table that cannot be read, or is gone since List, is left out and does not fail the whole
    // list.
    if (read.result != StoredRead::Result::Found) continue;
    tables.push_back({{"name", entry.name},
                      {"digest", TableDigest(read.file)},
                      {"modified", Rfc3339Utc(entry.modified)}});
  }
  respond(JsonResponse(200, {{"tables", tables}}));
}

void GetTable(const TableStore& store, const HttpRequest& request, const std::string& name,
              Responder respond) {
  // Chosen before the store is read, so a request that takes neither format is refused as such
  // even when the table does not exist.
  const auto format = ChooseTableFormat(request);
  if (const Problem* problem = std::get_if<Problem>(&format)) {
    respond(ProblemResponse(*problem));
    return;
  }
  const auto stored = Stored(store, name);
  if (const Problem* problem = std::get_if<Problem>(&stored)) {
    respond(ProblemResponse(*problem));
    return;
  }
  const StoredRead& read = std::get<StoredRead>(stored);
  if (read.result == StoredRead::Result::Absent) {
    respond(ProblemResponse(Simple(ProblemKind::NoSuchTable, "there is no table " + name)));
    return;
  }
  respond(TableResponse(read.file, std::get<TableFormat>(format)));
}

void PutTable(TableStore& store, const HttpRequest& request, const std::string& name,
              Responder respond) {
  const auto stored = Stored(store, name);
  if (const Problem* problem = std::get_if<Problem>(&stored)) {
    respond(ProblemResponse(*problem));
    return;
  }
  const std::optional<std::string> current = DigestOf(std::get<StoredRead>(stored));
  // The conditions are checked before the body is read, so a stale If-Match is refused whatever
  // the body holds.
  if (!IfMatchHolds(request.Header("If-Match"), current) ||
      !IfNoneMatchHolds(request.Header("If-None-Match"), current)) {
    respond(ProblemResponse(NotMatched(name, current)));
    return;
  }
  auto body = ReadTableBody(request);
  if (const Problem* problem = std::get_if<Problem>(&body)) {
    respond(ProblemResponse(*problem));
    return;
  }
  const TableBody& table = std::get<TableBody>(body);
  // The limit counts only for a new name: a full store still takes a new version of a table it
  // has.
  if (!current && store.Full()) {
    respond(ProblemResponse(
        Simple(ProblemKind::TooManyTables, "the store keeps " + std::to_string(store.Most()) +
                                               " tables; delete one to store " + name)));
    return;
  }
  // A value here is the fault; an empty optional means that the table was written.
  if (const std::optional<std::string> fault = store.Write(name, table.file)) {
    respond(ProblemResponse(Simple(ProblemKind::StoreFailed, *fault)));
    return;
  }
  // Taken from the table just written, so the client can send this tag in its next If-Match
  // without a GET in between.
  const std::string digest = TableDigest(table.file);
  HttpResponse response = JsonResponse(
      current ? 200 : 201, {{"name", name}, {"digest", digest}, {"warnings", table.warnings}});
  response.headers.emplace_back("ETag", EntityTag(digest));
  if (!current) response.headers.emplace_back("Location", "/api/v1/tables/" + name);
  respond(std::move(response));
}

void DeleteTable(TableStore& store, const HttpRequest& request, const std::string& name,
                 Responder respond) {
  const auto stored = Stored(store, name);
  if (const Problem* problem = std::get_if<Problem>(&stored)) {
    respond(ProblemResponse(*problem));
    return;
  }
  const std::optional<std::string> current = DigestOf(std::get<StoredRead>(stored));
  // Comes before If-Match, so deleting a table that is not there says so and is not reported as a
  // failed condition.
  if (!current) {
    respond(ProblemResponse(Simple(ProblemKind::NoSuchTable, "there is no table " + name)));
    return;
  }
  if (!IfMatchHolds(request.Header("If-Match"), current)) {
    respond(ProblemResponse(NotMatched(name, current)));
    return;
  }
  if (const std::optional<std::string> fault = store.Remove(name)) {
    respond(ProblemResponse(Simple(ProblemKind::StoreFailed, *fault)));
    return;
  }
  HttpResponse response;
  response.status = 204;
  respond(std::move(response));
}

}  // namespace

// The handlers hold `store` by reference, so it must outlive the router. `params.at` finds "name"
// because it is used only under the pattern with a {name} part.
void AddTableRoutes(Router& router, TableStore& store) {
  constexpr char kTable[] = "/api/v1/tables/{name}";
  router.Add("GET", "/api/v1/tables",
             [&store](const HttpRequest&, const PathParams&, Responder respond) {
               GetList(store, respond);
             });
  router.Add("GET", kTable,
             [&store](const HttpRequest& request, const PathParams& params, Responder respond) {
               GetTable(store, request, params.at("name"), std::move(respond));
             });
  router.Add("PUT", kTable,
             [&store](const HttpRequest& request, const PathParams& params, Responder respond) {
               PutTable(store, request, params.at("name"), std::move(respond));
             });
  router.Add("DELETE", kTable,
             [&store](const HttpRequest& request, const PathParams& params, Responder respond) {
               DeleteTable(store, request, params.at("name"), std::move(respond));
             });
}

}  // namespace rotalux
