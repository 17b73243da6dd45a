/*
 * Answers the HTTP requests about fans: listing them, reading a held table, sending a table to one
 * or several, and following events. Each handler checks the request step by step and responds with
 * the first problem it meets. What passes becomes a TableToSend for Fleet::Send, whose callback
 * answers with the outcomes, while a refusal is answered at once. Every path through a handler
 * must call the responder once and then stop. PutTable and PutLine share SendToFan; PostSend
 * builds its own callback because it reports a list of fans.
 */
#include "service/fans/routes/fan_routes.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "service/api/entity_tags.h"
#include "service/api/json_body.h"
#include "service/api/json_response.h"
#include "service/api/query_numbers.h"
#include "service/api/table_body.h"
#include "service/fans/routes/fan_json.h"
#include "table/message_table.h"

namespace rotalux {
namespace {

Problem Of(ProblemKind kind, std::string detail, std::optional<std::string> field = {}) {
  // The members are filled by position, so this line depends on their order in Problem.
  Problem problem{kind, std::move(detail), {}, {}, {}, {}};
  problem.field = std::move(field);
  return problem;
}

HttpResponse Refused(const SendRefusal& refusal) {
  if (refusal.kind == SendRefusal::Kind::FanBusy) {
    return ProblemResponse(
        Of(ProblemKind::FanBusy, "a download to fan " + refusal.fan + " is running"));
  }
  // A refusal without a fan id means that there was no fan at all to send to, so the text names
  // none.
  return ProblemResponse(
      Of(ProblemKind::NoSuchFan,
         refusal.fan.empty() ? "no fan is connected" : "no fan " + refusal.fan + " is connected"));
}

HttpResponse NoSuchFan(const std::string& id) {
  return ProblemResponse(Of(ProblemKind::NoSuchFan, "no fan " + id + " is connected"));
}

// The digest that If-Match is compared with. A fan with no table of ours, unknown holdings
// included, gives none.
std::optional<std::string> HeldDigest(const Holding& holding) {
  if (!holding.table) return std::nullopt;
  return holding.table->digest;
}

// The table the fan holds as its record keeps it; none when the record's
// file holds no table that reads.
std::optional<MessageFile> HeldFile(const HeldTable& held) {
  return ParseMessageFile(held.led).file;
}

HttpResponse UnreadableRecord(const std::string& id) {
  // Blames the store, since it is the kept record that does not parse and not the request.
  return ProblemResponse(
      Of(ProblemKind::StoreFailed, "the record of what fan " + id + " holds is not a table"));
}

// Goes through a table built in the file's own mode, so the .led bytes, image and digest all come
// from the same table.
TableToSend ToSend(const MessageFile& file) {
  PlainMessageTable table(file.mode);
  ApplyMessageFile(file, table);
  return MakeTableToSend(table);
}

bool AllDone(const std::vector<FanOutcome>& outcomes) {
  // True for an empty list as well.
  return std::all_of(outcomes.begin(), outcomes.end(), [](const FanOutcome& fan) {
    return fan.outcome.result == DownloadResult::Done;
  });
}

// Answers for a single fan. The outcome and warnings are in the body whether the download
// succeeded or not; a failure adds the problem around them, with the outcome's reason as its
// detail.
HttpResponse FanEnded(const FanOutcome& fan, const std::string& digest,
                      const std::vector<std::string>& warnings) {
  nlohmann::ordered_json outcome = OutcomeJson(fan.id, fan.outcome, digest);
  outcome["warnings"] = warnings;
  if (fan.outcome.result != DownloadResult::Done) {
    return ProblemResponse(Of(ProblemKind::FanFailed, outcome["reason"].get<std::string>()),
                           outcome);
  }
  HttpResponse response = JsonResponse(200, outcome);
  // Set only on success, when the fan holds this table. A client can send the tag back in If-Match
  // to change the table only if it is still the one held.
  response.headers.push_back({"ETag", EntityTag(digest)});
  return response;
}

// Sends the table to one fan and answers as a PUT does once it has ended.
void SendToFan(Fleet& fleet, const std::string& id, TableBody table, const Responder& respond) {
  const TableToSend toSend = ToSend(table.file);
  // The callback owns copies of the responder, digest and warnings, so it does not depend on this
  // function's locals when the download ends.
  const std::optional<SendRefusal> refusal =
      fleet.Send(toSend, std::vector<std::string>{id},
                 [respond, digest = toSend.digest,
                  warnings = std::move(table.warnings)](std::vector<FanOutcome> outcomes) {
                   // One id was asked for, so the first outcome is that fan's; the list must not
                   // be empty.
                   respond(FanEnded(outcomes.front(), digest, warnings));
                 });
  if (refusal) respond(Refused(*refusal));
}

void GetTable(const Fleet& fleet, const HttpRequest& request, const std::string& id,
              const Responder& respond) {
  const std::optional<FanView> fan = fleet.Fan(id);
  if (!fan) return respond(NoSuchFan(id));
  // Chosen before looking at the holding, so a request for a format that cannot be given is told
  // so even when the fan has no table.
  const auto format = ChooseTableFormat(request);
  if (const Problem* problem = std::get_if<Problem>(&format)) {
    return respond(ProblemResponse(*problem));
  }
  // Must come before the test for no table: an unknown holding has none either, and would be
  // answered as if nothing had been sent.
  if (fan->holding.unknown) {
    return respond(
        ProblemResponse(Of(ProblemKind::NoSuchTable, "another program has downloaded to fan " + id +
                                                         " since this service last did")));
  }
  if (!fan->holding.table) {
    return respond(ProblemResponse(
        Of(ProblemKind::NoSuchTable, "this service has sent no table to fan " + id)));
  }
  const std::optional<MessageFile> file = HeldFile(*fan->holding.table);
  if (!file) return respond(UnreadableRecord(id));
  respond(TableResponse(*file, std::get<TableFormat>(format)));
}

HttpResponse NotMatched(const std::string& id) {
  return ProblemResponse(Of(ProblemKind::PreconditionFailed,
                            "fan " + id + " holds another table than If-Match names"));
}

void PutTable(Fleet& fleet, const HttpRequest& request, const std::string& id,
              const Responder& respond) {
  const std::optional<FanView> fan = fleet.Fan(id);
  if (!fan) return respond(NoSuchFan(id));
  // Checked before the body is read, so a stale tag is answered as such even if the body is also
  // wrong. An unknown holding does not stop a whole table, which replaces everything.
  if (!IfMatchHolds(request.Header("If-Match"), HeldDigest(fan->holding))) {
    return respond(NotMatched(id));
  }
  std::variant<TableBody, Problem> read = ReadTableBody(request);
  if (const Problem* problem = std::get_if<Problem>(&read)) {
    return respond(ProblemResponse(*problem));
  }
  SendToFan(fleet, id, std::move(std::get<TableBody>(read)), respond);
}

// One line of what the fan holds changed, then the whole table sent; on a
// fan that holds nothing of this service's, the line goes into an empty
// table. What another program wrote is not known, so no line of it can be
// kept.
void PutLine(Fleet& fleet, const HttpRequest& request, const PathParams& params,
             const Responder& respond) {
  // Lines count from 1 to kUsableLines; anything outside is refused before the fan is looked up.
  const auto line = NumberParameter(params, "line", 1, kUsableLines);
  if (const Problem* problem = std::get_if<Problem>(&line)) {
    return respond(ProblemResponse(*problem));
  }
  // The iterator is used without a test because the route's pattern has an {id} part. Registering
  // this handler under a path without one would break it.
  const std::string& id = params.find("id")->second;
  const std::optional<FanView> fan = fleet.Fan(id);
  if (!fan) return respond(NoSuchFan(id));
  if (fan->holding.unknown) {
    return respond(ProblemResponse(
        Of(ProblemKind::HeldUnknown, "another program has written to fan " + id +
                                         " since this service last did; send a whole table")));
  }
  if (!IfMatchHolds(request.Header("If-Match"), HeldDigest(fan->holding))) {
    return respond(NotMatched(id));
  }
  // Stays a default MessageFile when the fan has no table, and that is the empty table the line
  // goes into.
  MessageFile held;
  if (fan->holding.table) {
    std::optional<MessageFile> file = HeldFile(*fan->holding.table);
    if (!file) return respond(UnreadableRecord(id));
    held = std::move(*file);
  }
  // The body describes one line only; the result is a whole table made from the held one, so
  // sending goes on just as for PutTable.
  std::variant<TableBody, Problem> read =
      ReadLineBody(request, held, std::get<std::optional<int>>(line).value());
  if (const Problem* problem = std::get_if<Problem>(&read)) {
    return respond(ProblemResponse(*problem));
  }
  SendToFan(fleet, id, std::move(std::get<TableBody>(read)), respond);
}

void PostSend(Fleet& fleet, const HttpRequest& request, const Responder& respond) {
  if (std::optional<Problem> problem = NotJsonType(request, "a send")) {
    return respond(ProblemResponse(*problem));
  }
  // With exceptions turned off, a parse error gives a discarded value, tested next, instead of
  // throwing.
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    return respond(ProblemResponse(Of(ProblemKind::UnreadableJson, "the body is not JSON")));
  }
  // Also guards the lookup of "table" further down: the body is const, and its operator[] must not
  // be given a missing key.
  if (!body.is_object() || !body.contains("table")) {
    return respond(ProblemResponse(Of(ProblemKind::NotATable, "no member \"table\"", "table")));
  }
  // Stays without a value for "all", and that is how Send is told to take every fan. A list in the
  // request gives it a value.
  std::optional<std::vector<std::string>> ids;
  const auto fans = body.find("fans");
  // The end test comes first so that a missing "fans" is never dereferenced. A string other than
  // "all" is refused here, as are numbers and null.
  if (fans == body.end() || !(*fans == "all" || fans->is_array())) {
    return respond(ProblemResponse(
        Of(ProblemKind::BadParameter, "\"fans\" is an array of fan ids or \"all\"", "fans")));
  }
  if (fans->is_array()) {
    ids.emplace();
    for (const auto& fan : *fans) {
      if (!fan.is_string()) {
        return respond(
            ProblemResponse(Of(ProblemKind::BadParameter, "a fan id is a string", "fans")));
      }
      ids->push_back(fan.get<std::string>());
    }
    // An empty array is refused instead of being taken as "all" or as a send that trivially
    // succeeds.
    if (ids->empty()) {
      return respond(
          ProblemResponse(Of(ProblemKind::BadParameter, "\"fans\" names no fan", "fans")));
    }
  }
  // The table member is read as a body of its own would be.
  HttpRequest tableRequest = request;
  // Replaces all headers of the copy, so those of the outer request, such as its length or
  // If-Match, do not reach the table reader.
  tableRequest.headers = {{"Content-Type", std::string(kJsonType)}};
  tableRequest.body = body["table"].dump();
  std::variant<TableBody, Problem> read = ReadTableBody(tableRequest);
  if (const Problem* problem = std::get_if<Problem>(&read)) {
    return respond(ProblemResponse(*problem));
  }
  TableBody& table = std::get<TableBody>(read);
  const TableToSend toSend = ToSend(table.file);
  // Copies the digest, since toSend itself is still needed whole for the call to Send below, but
  // moves the warnings, which nothing else uses.
  auto done = [respond, digest = toSend.digest,
               warnings = std::move(table.warnings)](std::vector<FanOutcome> outcomes) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const FanOutcome& fan : outcomes) list.push_back(OutcomeJson(fan.id, fan.outcome, digest));
    const nlohmann::ordered_json members = {{"outcomes", list}, {"warnings", warnings}};
    // One failed fan makes the whole answer a problem, yet its members still list every outcome.
    // With three fans and one failure the detail reads "1 of 3 fans did not take the table".
    if (AllDone(outcomes)) return respond(JsonResponse(200, members));
    const auto failed = std::count_if(outcomes.begin(), outcomes.end(), [](const FanOutcome& fan) {
      return fan.outcome.result != DownloadResult::Done;
    });
    respond(ProblemResponse(Of(ProblemKind::FanFailed, std::to_string(failed) + " of " +
                                                           std::to_string(outcomes.size()) +
                                                           " fans did not take the table"),
                            members));
  };
  // Send refuses the request as a whole, so a single busy or missing fan is answered here without
  // a list of outcomes.
  if (const std::optional<SendRefusal> refusal = fleet.Send(toSend, ids, std::move(done))) {
    respond(Refused(*refusal));
  }
}

}  // namespace

// The handlers keep references to the fleet and the hub, so both must outlive the router.
void AddFanRoutes(Router& router, Fleet& fleet, EventHub& events) {
  router.Add("GET", "/api/v1/fans",
             [&fleet](const HttpRequest&, const PathParams&, Responder respond) {
               nlohmann::ordered_json list = nlohmann::ordered_json::array();
               for (const FanView& fan : fleet.Fans()) list.push_back(FanJson(fan));
               respond(JsonResponse(200, {{"fans", list}}));
             });
  router.Add("GET", "/api/v1/fans/{id}",
             [&fleet](const HttpRequest&, const PathParams& params, Responder respond) {
               const std::string& id = params.find("id")->second;
               const std::optional<FanView> fan = fleet.Fan(id);
               respond(fan ? JsonResponse(200, FanJson(*fan)) : NoSuchFan(id));
             });
  router.Add("GET", "/api/v1/fans/{id}/table",
             [&fleet](const HttpRequest& request, const PathParams& params, Responder respond) {
               GetTable(fleet, request, params.find("id")->second, respond);
             });
  router.Add("PUT", "/api/v1/fans/{id}/table",
             [&fleet](const HttpRequest& request, const PathParams& params, Responder respond) {
               PutTable(fleet, request, params.find("id")->second, respond);
             });
  router.Add("PUT", "/api/v1/fans/{id}/lines/{line}",
             [&fleet](const HttpRequest& request, const PathParams& params, Responder respond) {
               PutLine(fleet, request, params, respond);
             });
  router.Add("POST", "/api/v1/send",
             [&fleet](const HttpRequest& request, const PathParams&, Responder respond) {
               PostSend(fleet, request, respond);
             });
  router.Add(
      "GET", "/api/v1/events", [&events](const HttpRequest&, const PathParams&, Responder respond) {
        HttpResponse response;
        response.status = 200;
        response.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
        // The answer goes out at once with a subscription as its stream, and events published
        // later reach the client through that.
        response.stream = events.Subscribe();
        respond(std::move(response));
      });
}

}  // namespace rotalux
