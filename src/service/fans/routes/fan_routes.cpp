#include "service/fans/routes/fan_routes.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "files/message_file_parser.h"
#include "service/fans/routes/fan_json.h"
#include "table_json/table_json.h"

namespace rotalux {
namespace {

constexpr std::string_view kJsonType = "application/json";

Problem Of(ProblemKind kind, std::string detail, std::optional<std::string> field = {}) {
  Problem problem{kind, std::move(detail), {}, {}, {}, {}};
  problem.field = std::move(field);
  return problem;
}

HttpResponse Response(int status, std::string_view type, std::string body) {
  HttpResponse response;
  response.status = status;
  response.headers = {{"Content-Type", std::string(type)}};
  response.body = std::move(body);
  return response;
}

HttpResponse JsonResponse(int status, const nlohmann::ordered_json& json) {
  return Response(status, kJsonType,
                  json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// A problem with members of its own beyond those of every problem.
HttpResponse ProblemWith(const Problem& problem, const nlohmann::ordered_json& members) {
  HttpResponse response = ProblemResponse(problem);
  nlohmann::ordered_json body = nlohmann::ordered_json::parse(response.body);
  for (const auto& [key, value] : members.items()) body[key] = value;
  response.body = body.dump();
  return response;
}

std::string Quoted(const std::string& digest) {
  return "\"" + digest + "\"";
}

HttpResponse Refused(const SendRefusal& refusal) {
  if (refusal.kind == SendRefusal::Kind::FanBusy) {
    return ProblemResponse(
        Of(ProblemKind::FanBusy, "a download to fan " + refusal.fan + " is running"));
  }
  return ProblemResponse(
      Of(ProblemKind::NoSuchFan,
         refusal.fan.empty() ? "no fan is connected" : "no fan " + refusal.fan + " is connected"));
}

HttpResponse NoSuchFan(const std::string& id) {
  return ProblemResponse(Of(ProblemKind::NoSuchFan, "no fan " + id + " is connected"));
}

// Whether the If-Match header, when there is one, names what the fan holds.
bool Matches(const HttpRequest& request, const Holding& holding) {
  const std::optional<std::string_view> ifMatch = request.Header("If-Match");
  if (!ifMatch) return true;
  if (!holding.table) return false;
  if (*ifMatch == "*") return true;
  const std::string tag = Quoted(holding.table->digest);
  std::string_view rest = *ifMatch;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item == tag) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

bool AllDone(const std::vector<FanOutcome>& outcomes) {
  return std::all_of(outcomes.begin(), outcomes.end(), [](const FanOutcome& fan) {
    return fan.outcome.result == DownloadResult::Done;
  });
}

HttpResponse FanEnded(const FanOutcome& fan, const std::string& digest) {
  const nlohmann::ordered_json outcome = OutcomeJson(fan.id, fan.outcome, digest);
  if (fan.outcome.result != DownloadResult::Done) {
    return ProblemWith(Of(ProblemKind::FanFailed, outcome["reason"].get<std::string>()), outcome);
  }
  HttpResponse response = JsonResponse(200, outcome);
  response.headers.push_back({"ETag", Quoted(digest)});
  return response;
}

void GetTable(const Fleet& fleet, const HttpRequest& request, const std::string& id,
              const Responder& respond) {
  const std::optional<FanView> fan = fleet.Fan(id);
  if (!fan) return respond(NoSuchFan(id));
  if (fan->holding.unknown) {
    return respond(
        ProblemResponse(Of(ProblemKind::NoSuchTable, "another program has downloaded to fan " + id +
                                                         " since this service last did")));
  }
  if (!fan->holding.table) {
    return respond(ProblemResponse(
        Of(ProblemKind::NoSuchTable, "this service has sent no table to fan " + id)));
  }
  const HeldTable& held = *fan->holding.table;
  const std::string accept(request.Header("Accept").value_or("*/*"));
  HttpResponse response;
  if (accept.find(kLedMediaType) != std::string::npos) {
    response = Response(200, kLedMediaType, held.led);
  } else if (accept.find(kJsonType) != std::string::npos ||
             accept.find("*/*") != std::string::npos) {
    // The fleet wrote the record from a table it had read: it reads again.
    const ReadResult file = ParseMessageFile(held.led);
    response = Response(200, kJsonType, TableJsonText(*file.file));
  } else {
    return respond(
        ProblemResponse(Of(ProblemKind::NotAcceptable, "a table is " + std::string(kJsonType) +
                                                           " or " + std::string(kLedMediaType))));
  }
  response.headers.push_back({"ETag", Quoted(held.digest)});
  respond(std::move(response));
}

void PutTable(Fleet& fleet, const TableBodyReader& readTable, const HttpRequest& request,
              const std::string& id, const Responder& respond) {
  const std::optional<FanView> fan = fleet.Fan(id);
  if (!fan) return respond(NoSuchFan(id));
  if (!Matches(request, fan->holding)) {
    return respond(ProblemResponse(Of(ProblemKind::PreconditionFailed,
                                      "fan " + id + " holds another table than If-Match names")));
  }
  std::variant<TableToSend, Problem> read = readTable(request);
  if (const Problem* problem = std::get_if<Problem>(&read)) {
    return respond(ProblemResponse(*problem));
  }
  const TableToSend& table = std::get<TableToSend>(read);
  const std::optional<SendRefusal> refusal =
      fleet.Send(table, std::vector<std::string>{id},
                 [respond, digest = table.digest](std::vector<FanOutcome> outcomes) {
                   respond(FanEnded(outcomes.front(), digest));
                 });
  if (refusal) respond(Refused(*refusal));
}

void PostSend(Fleet& fleet, const TableBodyReader& readTable, const HttpRequest& request,
              const Responder& respond) {
  const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded()) {
    return respond(ProblemResponse(Of(ProblemKind::UnreadableJson, "the body is not JSON")));
  }
  if (!body.is_object() || !body.contains("table")) {
    return respond(ProblemResponse(Of(ProblemKind::NotATable, "no member \"table\"", "table")));
  }
  std::optional<std::vector<std::string>> ids;
  const auto fans = body.find("fans");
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
    if (ids->empty()) {
      return respond(
          ProblemResponse(Of(ProblemKind::BadParameter, "\"fans\" names no fan", "fans")));
    }
  }
  // The table member is read as a body of its own would be.
  HttpRequest tableRequest = request;
  tableRequest.headers = {{"Content-Type", std::string(kJsonType)}};
  tableRequest.body = body["table"].dump();
  std::variant<TableToSend, Problem> read = readTable(tableRequest);
  if (const Problem* problem = std::get_if<Problem>(&read)) {
    return respond(ProblemResponse(*problem));
  }
  const TableToSend& table = std::get<TableToSend>(read);
  const std::optional<SendRefusal> refusal =
      fleet.Send(table, ids, [respond, digest = table.digest](std::vector<FanOutcome> outcomes) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const FanOutcome& fan : outcomes)
          list.push_back(OutcomeJson(fan.id, fan.outcome, digest));
        if (AllDone(outcomes)) return respond(JsonResponse(200, {{"outcomes", list}}));
        const auto failed = std::count_if(
            outcomes.begin(), outcomes.end(),
            [](const FanOutcome& fan) { return fan.outcome.result != DownloadResult::Done; });
        respond(ProblemWith(Of(ProblemKind::FanFailed, std::to_string(failed) + " of " +
                                                           std::to_string(outcomes.size()) +
                                                           " fans did not take the table"),
                            {{"outcomes", list}}));
      });
  if (refusal) respond(Refused(*refusal));
}

}  // namespace

void AddFanRoutes(Router& router, Fleet& fleet, EventHub& events, TableBodyReader readTable) {
  auto shared = std::make_shared<const TableBodyReader>(std::move(readTable));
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
  router.Add(
      "GET", "/api/v1/fans/{id}/table",
      [&fleet, shared](const HttpRequest& request, const PathParams& params, Responder respond) {
        GetTable(fleet, request, params.find("id")->second, respond);
      });
  router.Add(
      "PUT", "/api/v1/fans/{id}/table",
      [&fleet, shared](const HttpRequest& request, const PathParams& params, Responder respond) {
        PutTable(fleet, *shared, request, params.find("id")->second, respond);
      });
  router.Add("POST", "/api/v1/send",
             [&fleet, shared](const HttpRequest& request, const PathParams&, Responder respond) {
               PostSend(fleet, *shared, request, respond);
             });
  router.Add("GET", "/api/v1/events",
             [&events](const HttpRequest&, const PathParams&, Responder respond) {
               HttpResponse response = Response(200, "text/event-stream", "");
               response.headers.push_back({"Cache-Control", "no-cache"});
               response.stream = events.Subscribe();
               respond(std::move(response));
             });
}

}  // namespace rotalux
