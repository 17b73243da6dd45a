/*
 * Answers the two POST routes that draw: a table into a png or gif preview, and a picture into the
 * columns of a line. Each handler first checks the request and answers a problem at once, then
 * gives the runner a job that holds its own input, along with the responder for the job's answer.
 * A preview's table is built anew from the message file in the body. A failed encoding or an
 * unreadable picture still comes back as a response, made by Failed.
 */
#include "service/api/render_routes.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "editor/picture_file.h"
#include "files/message_file_loader.h"
#include "preview/preview_export.h"
#include "preview/preview_painter.h"
#include "service/api/json_response.h"
#include "service/api/media_type.h"
#include "service/api/query_numbers.h"
#include "service/api/table_body.h"
#include "table/message_table.h"

namespace rotalux {

namespace {

constexpr std::size_t kMebibyte = 1024 * 1024;
constexpr std::string_view kSvgType = "image/svg+xml";
constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b};

struct PreviewOptions {
  bool gif = false;
  int size = kDiscSize;
  int cycles = 1;
  // Not given is not the same as 0: without a tick RenderPreview draws the still at the table's
  // OpeningTicks.
  std::optional<int> tick;
};

HttpResponse Bytes(std::string_view type, std::string body) {
  HttpResponse response;
  response.headers.emplace_back("Content-Type", std::string(type));
  response.body = std::move(body);
  return response;
}

HttpResponse Failed(std::string detail) {
  return ProblemResponse({ProblemKind::BadPicture, std::move(detail), {}, {}, {}, {}});
}

// The options of a preview, with the command line's ranges and defaults.
std::variant<PreviewOptions, Problem> ReadPreviewOptions(const QueryMap& query) {
  PreviewOptions options;
  if (const auto format = query.find("format"); format != query.end()) {
    if (format->second != "png" && format->second != "gif") {
      return BadParameter("format", "format is png or gif");
    }
    options.gif = format->second == "gif";
  }
  const auto size = NumberParameter(query, "size", kMinPreviewSize, kMaxPreviewSize);
  const auto cycles = NumberParameter(query, "cycles", 1, kMaxPreviewCycles);
  const auto tick = NumberParameter(query, "tick", 0, std::numeric_limits<int>::max());
  // The first bad one of the three is the one reported. Past this loop each variant holds its
  // optional, so std::get<0> below cannot throw.
  for (const auto* number : {&size, &cycles, &tick}) {
    if (const Problem* problem = std::get_if<Problem>(number)) return *problem;
  }
  options.size = std::get<0>(size).value_or(kDiscSize);
  options.cycles = std::get<0>(cycles).value_or(1);
  options.tick = std::get<0>(tick);
  if (options.gif && options.tick) return BadParameter("tick", "tick is for a still png");
  // Asks whether cycles was given, not what it is: options.cycles is 1 by default, and cycles=1
  // with a png is refused too.
  if (!options.gif && std::get<0>(cycles)) return BadParameter("cycles", "cycles is for a gif");
  return options;
}

HttpResponse RenderPreview(const MessageFile& file, const PreviewOptions& options) {
  PlainMessageTable table(file.mode);
  ApplyMessageFile(file, table);
  const std::optional<std::string> bytes =
      options.gif
          ? PreviewGifBytes(table, options.size, options.cycles)
          : PngBytes(PreviewStill(table, options.size, options.tick.value_or(OpeningTicks(table))));
  // Encoding in memory fails only when memory does.
  if (!bytes) return Failed("the preview cannot be encoded");
  return Bytes(options.gif ? "image/gif" : "image/png", *bytes);
}

struct PictureOptions {
  LanguageMode mode = LanguageMode::English;
  // None leaves the level to OtsuLevel, worked out from the fitted picture.
  std::optional<int> level;
  bool invert = false;
  PictureKind kind = PictureKind::Bitmap;
};

// An SVG is said so by its Content-Type, or shows itself as XML or gzip;
// anything else is decoded as a bitmap, whose formats Qt tells by content.
PictureKind KindOf(const HttpRequest& request) {
  const std::optional<std::string_view> type = request.Header("Content-Type");
  // The header decides first; the bytes are looked at only when it does not say SVG.
  if (type && MediaTypeOf(*type) == kSvgType) return PictureKind::Svg;
  const std::string_view body = request.body;
  // Blanks may come before the "<" of XML, while the gzip bytes must be the very first two.
  const std::size_t first = body.find_first_not_of(" \t\r\n");
  const bool xml = first != std::string_view::npos && body[first] == '<';
  // The casts matter: where char is signed, a byte of 0x8b is negative and would never equal the
  // constant.
  const bool gzip = body.size() >= 2 && static_cast<unsigned char>(body[0]) == kGzipMagic[0] &&
                    static_cast<unsigned char>(body[1]) == kGzipMagic[1];
  return xml || gzip ? PictureKind::Svg : PictureKind::Bitmap;
}

std::variant<PictureOptions, Problem> ReadPictureOptions(const HttpRequest& request) {
  const QueryMap query = QueryParams(request.target);
  PictureOptions options;
  options.kind = KindOf(request);
  if (const auto mode = query.find("mode"); mode != query.end()) {
    if (mode->second != "en" && mode->second != "cn") {
      return BadParameter("mode", "mode is en or cn");
    }
    options.mode = mode->second == "cn" ? LanguageMode::Chinese : LanguageMode::English;
  }
  if (const auto invert = query.find("invert"); invert != query.end()) {
    if (invert->second != "true" && invert->second != "false") {
      return BadParameter("invert", "invert is true or false");
    }
    options.invert = invert->second == "true";
  }
  const auto level = NumberParameter(query, "threshold", 0, kLevels - 1);
  if (const Problem* problem = std::get_if<Problem>(&level)) return *problem;
  options.level = std::get<0>(level);
  return options;
}

HttpResponse RenderPicture(const std::string& bytes, const PictureOptions& options) {
  std::string reason;
  const std::optional<Raster> picture = ReadPictureBytes(bytes, options.kind, options.mode, reason);
  if (!picture) return Failed("the body cannot be read as a picture: " + reason);
  // Fitted first, so that the level OtsuLevel finds belongs to the very raster that PictureColumns
  // then applies it to.
  const Raster fitted = FitToLine(*picture, options.mode);
  const Threshold threshold{options.level.value_or(OtsuLevel(fitted)), options.invert};
  const ColumnImage columns = PictureColumns(fitted, options.mode, threshold);
  // Names the mode in the same words the mode parameter takes; "en" is also the answer when it was
  // not given.
  const nlohmann::ordered_json body = {
      {"mode", options.mode == LanguageMode::Chinese ? "cn" : "en"}, {"picture", columns}};
  return JsonResponse(200, body);
}

void PostPreview(const RenderRunner& run, const HttpRequest& request, Responder respond) {
  // The query comes before the body, so a bad parameter is answered without reading the table.
  const auto options = ReadPreviewOptions(QueryParams(request.target));
  if (const Problem* problem = std::get_if<Problem>(&options)) {
    respond(ProblemResponse(*problem));
    return;
  }
  // Not const, so that the file can be moved into the job rather than copied.
  auto body = ReadTableBody(request);
  if (const Problem* problem = std::get_if<Problem>(&body)) {
    respond(ProblemResponse(*problem));
    return;
  }
  // The job owns its file and options, so nothing it captures refers to the request.
  run([file = std::move(std::get<TableBody>(body).file),
       chosen = std::get<PreviewOptions>(options)] { return RenderPreview(file, chosen); },
      std::move(respond));
}

void PostPicture(const RenderRunner& run, const HttpRequest& request, Responder respond) {
  // Comes before the body is looked into or copied for the job.
  if (request.body.size() > kMostPictureBodyBytes) {
    // The division drops any remainder, so a limit of 2.5 MiB would be told as 2.
    respond(ProblemResponse(
        {ProblemKind::BodyTooLarge,
         "a picture is at most " + std::to_string(kMostPictureBodyBytes / kMebibyte) + " MiB",
         {},
         {},
         {},
         {}}));
    return;
  }
  if (request.body.empty()) {
    respond(Failed("the body is empty; it is the bytes of a PNG, JPEG, BMP, GIF or SVG picture"));
    return;
  }
  const auto options = ReadPictureOptions(request);
  if (const Problem* problem = std::get_if<Problem>(&options)) {
    respond(ProblemResponse(*problem));
    return;
  }
  // The whole body is copied, as the request is const and the job must own its bytes.
  run([bytes = request.body,
       chosen = std::get<PictureOptions>(options)] { return RenderPicture(bytes, chosen); },
      std::move(respond));
}

}  // namespace

// Each handler keeps its own copy of run, since the parameter is gone when this function returns.
void AddRenderRoutes(Router& router, RenderRunner run) {
  router.Add("POST", "/api/v1/preview",
             [run](const HttpRequest& request, const PathParams&, Responder respond) {
               PostPreview(run, request, std::move(respond));
             });
  router.Add("POST", "/api/v1/pictures",
             [run](const HttpRequest& request, const PathParams&, Responder respond) {
               PostPicture(run, request, std::move(respond));
             });
}

}  // namespace rotalux
