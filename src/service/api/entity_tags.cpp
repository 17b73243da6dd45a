/*
 * Decides whether a conditional request may change a resource. Both checks wrap the current digest
 * with EntityTag and compare that text, quotes included, with the tags TagsOf cuts from the field.
 * Those tags are views into the field, valid only while its text is.
 */
#include "service/api/entity_tags.h"

#include <vector>

namespace rotalux {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kWeakPrefix = "W/";

std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

struct Tag {
  std::string_view opaque;  // with its quotes
  bool weak = false;
};

// The tags of a field, "*" as one tag of that text. A quoted tag may hold
// commas, so the field is read tag by tag rather than split.
std::vector<Tag> TagsOf(std::string_view field) {
  std::vector<Tag> tags;
  std::size_t at = 0;
  while (at < field.size()) {
    at = field.find_first_not_of(", \t", at);
    if (at == std::string_view::npos) break;
    Tag tag;
    if (field.substr(at, kWeakPrefix.size()) == kWeakPrefix) {
      tag.weak = true;
      at += kWeakPrefix.size();
    }
    // The field W/"a,b", "c" gives two tags: the first ends at its closing quote, so the comma
    // inside it separates nothing. A quote that is never closed runs to the end of the field.
    std::size_t end = at;
    if (at < field.size() && field[at] == '"') {
      end = field.find('"', at + 1);
      end = end == std::string_view::npos ? field.size() : end + 1;
    } else {
      end = field.find(',', at);
      if (end == std::string_view::npos) end = field.size();
    }
    tag.opaque = Trimmed(field.substr(at, end - at));
    tags.push_back(tag);
    at = end;
  }
  return tags;
}

// The star counts only as the whole field; in a list it is a tag without quotes, which equals no
// EntityTag.
bool IsAny(std::string_view field) {
  return Trimmed(field) == "*";
}

}  // namespace

std::string EntityTag(std::string_view digest) {
  // Appended: GCC 12 warns falsely of "\"" + string with optimisation.
  std::string tag(1, '"');
  tag += digest;
  return tag += '"';
}

bool IfMatchHolds(std::optional<std::string_view> field, std::optional<std::string_view> current) {
  if (!field) return true;
  // Before the test for the star, which asks for a resource that exists.
  if (!current) return false;
  if (IsAny(*field)) return true;
  const std::string tag = EntityTag(*current);
  for (const Tag& given : TagsOf(*field)) {
    if (!given.weak && given.opaque == tag) return true;
  }
  return false;
}

bool IfNoneMatchHolds(std::optional<std::string_view> field,
                      std::optional<std::string_view> current) {
  // With no resource nothing can match, so even the star holds.
  if (!field || !current) return true;
  if (IsAny(*field)) return false;
  const std::string tag = EntityTag(*current);
  for (const Tag& given : TagsOf(*field)) {
    if (given.opaque == tag) return false;
  }
  return true;
}

}  // namespace rotalux
