/*
 * Loads a folder of web page files into memory and answers lookups from there. PageFiles::Read
 * walks the tree, leaves out names that are not plain, tests the limits before it reads a file,
 * and stores each body with its media type and tag under its URL path. Find then needs the map
 * alone, with "/" standing for the index.
 */
#include "service/page/page_files.h"

#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <vector>

#include "fan/payload_digest.h"
#include "service/api/entity_tags.h"

namespace rotalux {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIndex = "/index.html";

// A name a URL carries as it is: letters, digits, '.', '-' and '_', not
// starting with '.' (hidden files, editors' leftovers).
bool PlainName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::string Tag(const std::string& body) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
  // Made from the content alone, so an unchanged file keeps its tag when the service starts again.
  return EntityTag(Sha256Hex(std::span<const std::uint8_t>(bytes, body.size())));
}

}  // namespace

std::string PageFileType(std::string_view name) {
  // The last dot decides, and case counts: "app.min.js" is script, while "A.JS" or a name without
  // a dot ends as application/octet-stream.
  const std::size_t dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".css") return "text/css; charset=utf-8";
  if (extension == ".js") return "text/javascript; charset=utf-8";
  if (extension == ".json") return "application/json";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".png") return "image/png";
  if (extension == ".ttf") return "font/ttf";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

std::variant<PageFiles, std::string> PageFiles::Read(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return folder.string() + ": not a folder";
  PageFiles page;
  std::size_t total = 0;
  fs::recursive_directory_iterator walk(folder, error);
  if (error) return folder.string() + ": " + error.message();
  for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (error) return walk->path().string() + ": " + error.message();
    const fs::path& path = walk->path();
    if (!PlainName(path.filename().string())) {
      // A folder left out must not be entered either; otherwise the files in a hidden folder would
      // still be walked and taken by their own plain names.
      if (walk->is_directory(error)) walk.disable_recursion_pending();
      continue;
    }
    if (!walk->is_regular_file(error)) continue;
    // Tested before the file is added, so the 256th is taken and the 257th fails the whole read.
    // Folders and left-out names do not count.
    if (page.files_.size() == kMostPageFiles) {
      return folder.string() + ": more than " + std::to_string(kMostPageFiles) + " files";
    }
    // The sizes are tested before the body is read, so a file reported as too large is not loaded.
    // The total cannot overflow: a step adds at most 4 MiB, and the walk ends once 16 MiB are
    // passed.
    const std::uintmax_t size = walk->file_size(error);
    if (error) return path.string() + ": " + error.message();
    if (size > kMostPageFileBytes) {
      return path.string() + ": larger than " + std::to_string(kMostPageFileBytes) + " bytes";
    }
    total += size;
    if (total > kMostPageBytes) {
      return folder.string() + ": more than " + std::to_string(kMostPageBytes) + " bytes";
    }
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, which is
    // what this catches.
    if (!in.good() && !in.eof()) return path.string() + ": cannot be read";
    const std::string url = "/" + fs::relative(path, folder, error).generic_string();
    if (error) return path.string() + ": " + error.message();
    page.files_.emplace(url, PageFile{PageFileType(url), body, Tag(body)});
  }
  // An index.html in a subfolder does not help, as "/" is looked up as "/index.html".
  if (!page.Find("/")) return folder.string() + ": holds no index.html";
  return page;
}

const PageFile* PageFiles::Find(std::string_view path) const {
  // The map's std::less<> lets it be searched by a string_view without making a string.
  const auto found = files_.find(path == "/" ? kIndex : path);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace rotalux
