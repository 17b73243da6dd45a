/*
 * Looks up header fields for requests and responses alike: both Header methods scan their list in
 * order through one shared helper.
 */
#include "http/http_message.h"

#include <algorithm>
#include <cctype>

namespace rotalux {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for a negative char, so bytes above 0x7F go through unsigned char
    // first.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string_view> Find(const std::vector<HeaderField>& fields,
                                     std::string_view name) {
  for (const HeaderField& field : fields) {
    // The view points into the field's own string, so it dangles once that field is changed or
    // destroyed.
    if (SameName(field.first, name)) return field.second;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const {
  return Find(headers, name);
}

std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
  return Find(headers, name);
}

}  // namespace rotalux
