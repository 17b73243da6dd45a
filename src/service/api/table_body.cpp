/*
 * Turns request bodies into checked tables, and tables into answers, as JSON or .led. Reading goes
 * by Content-Type to one of two readers, whose different faults are both recast as a Problem, so
 * callers handle one variant of table or problem. Answering goes the other way: the format is
 * chosen from Accept, the bytes are made in it, and the tag comes from the download image. No
 * state is kept between calls.
 */
#include "service/api/table_body.h"

#include "fan/download_image.h"
#include "fan/payload_digest.h"
#include "files/message_file_loader.h"
#include "files/message_file_parser.h"
#include "files/message_file_writer.h"
#include "service/api/entity_tags.h"
#include "service/api/media_type.h"
#include "table/message_table.h"
#include "table_json/row_text_notes.h"
#include "table_json/table_json.h"

namespace rotalux {

namespace {

constexpr std::size_t kKibibyte = 1024;

Problem LedProblem(const ReadFault& fault) {
  Problem problem{ProblemKind::NotATable, fault.what, {}, {}, {}, {}};
  if (fault.line > 0) problem.line = fault.line;
  return problem;
}

std::variant<TableBody, Problem> ReadLed(std::string_view bytes) {
  // Checked before parsing, so an oversized body costs no parse. A body of exactly the limit
  // passes.
  if (bytes.size() > kMaxMessageFileBytes) {
    return Problem{
        ProblemKind::BodyTooLarge,
        "a .led file is at most " + std::to_string(kMaxMessageFileBytes / kKibibyte) + " KiB",
        {},
        {},
        {},
        {}};
  }
  ReadResult read = ParseMessageFile(bytes);
  if (!read.file) {
    return LedProblem(read.fault.noLine ? ReadFault{0, "the file has no line", true} : read.fault);
  }
  // The notes need the mode and the texts, so they are made before the file is moved into the
  // result.
  std::vector<std::u16string> texts;
  for (const RowRecord& row : read.file->rows) texts.push_back(row.text);
  std::vector<std::string> warnings = FileTextNotes(read.file->mode, texts, "");
  return TableBody{std::move(*read.file), std::move(warnings)};
}

Problem JsonTooLarge() {
  return Problem{
      ProblemKind::BodyTooLarge,
      "a table document is at most " + std::to_string(kMaxTableJsonBytes / kKibibyte) + " KiB",
      {},
      {},
      {},
      {}};
}

// Takes the read by value so that the file and warnings can be moved out. Only Unreadable becomes
// the JSON syntax problem; every other kind is a document that is no table, with its place copied
// over.
std::variant<TableBody, Problem> BodyOf(TableJsonRead read) {
  if (!read.file) {
    const TableProblem& problem = read.problem;
    return Problem{problem.kind == TableProblemKind::Unreadable ? ProblemKind::UnreadableJson
                                                                : ProblemKind::NotATable,
                   problem.detail,
                   problem.line,
                   problem.field,
                   problem.character,
                   problem.position};
  }
  return TableBody{std::move(*read.file), std::move(read.warnings)};
}

std::variant<TableBody, Problem> ReadJson(std::string_view document) {
  if (document.size() > kMaxTableJsonBytes) return JsonTooLarge();
  return BodyOf(ReadTableJson(document, TextUse::Service));
}

// A missing field gives an empty string, which equals no accepted type and lets the callers say
// that a Content-Type is needed.
std::string ContentTypeOf(const HttpRequest& request) {
  const std::optional<std::string_view> field = request.Header("Content-Type");
  return field ? MediaTypeOf(*field) : std::string();
}

}  // namespace

std::variant<TableBody, Problem> ReadTableBody(const HttpRequest& request) {
  const std::string type = ContentTypeOf(request);
  if (type == kJsonType) return ReadJson(request.body);
  if (type == kLedType || type == kOctetStreamType) return ReadLed(request.body);
  return Problem{
      ProblemKind::UnsupportedMediaType,
      (type.empty() ? std::string("a table needs a Content-Type") : "a table is not " + type) +
          "; it is " + std::string(kJsonType) + ", " + std::string(kLedType) + " or " +
          std::string(kOctetStreamType),
      {},
      {},
      {},
      {}};
}

std::variant<TableBody, Problem> ReadLineBody(const HttpRequest& request, const MessageFile& held,
                                              int line) {
  const std::string type = ContentTypeOf(request);
  if (type != kJsonType) {
    return Problem{
        ProblemKind::UnsupportedMediaType,
        (type.empty() ? std::string("a line needs a Content-Type") : "a line is not " + type) +
            "; it is " + std::string(kJsonType),
        {},
        {},
        {},
        {}};
  }
  if (request.body.size() > kMaxTableJsonBytes) return JsonTooLarge();
  // The reader's result is a table of its own: `held` is const here, so the caller's table stays
  // as it was.
  return BodyOf(ReadLineChange(held, line, request.body, TextUse::Service));
}

std::variant<TableFormat, Problem> ChooseTableFormat(const HttpRequest& request) {
  const std::optional<std::string_view> chosen =
      ChooseMediaType(request.Header("Accept"), {kJsonType, kLedType});
  if (!chosen) {
    return Problem{ProblemKind::NotAcceptable,
                   "a table is answered as " + std::string(kJsonType) + " or " +
                       std::string(kLedType) + ", and Accept takes neither",
                   {},
                   {},
                   {},
                   {}};
  }
  return *chosen == kLedType ? TableFormat::Led : TableFormat::Json;
}

std::string TableBytes(const MessageFile& file, TableFormat format) {
  if (format == TableFormat::Json) return TableJsonText(file);
  // The .led writer works from a message table, so the file is first applied to one made with its
  // mode.
  PlainMessageTable table(file.mode);
  ApplyMessageFile(file, table);
  return MessageFileBytes(table);
}

std::string_view TableContentType(TableFormat format) {
  return format == TableFormat::Led ? kLedType : kJsonType;
}

// Hashes the image and not the answered bytes, so a table has the same digest, and thus the same
// ETag, as JSON and as .led; a tag got with one format can be used in If-Match with the other.
std::string TableDigest(const MessageFile& file) {
  PlainMessageTable table(file.mode);
  ApplyMessageFile(file, table);
  return Sha256Hex(BuildDownloadImage(table));
}

HttpResponse TableResponse(const MessageFile& file, TableFormat format, int status) {
  HttpResponse response;
  response.status = status;
  response.headers.emplace_back("Content-Type", std::string(TableContentType(format)));
  response.headers.emplace_back("ETag", EntityTag(TableDigest(file)));
  response.body = TableBytes(file, format);
  return response;
}

}  // namespace rotalux
